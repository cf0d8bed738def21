// Standard output carries nothing but the run-time error report.
#include <unistd.h>

#include <cerrno>

#include "../core/platform.h"

namespace y2k::platform {

void write_standard_output(const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

}  // namespace y2k::platform
