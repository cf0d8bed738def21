// Writing a whole buffer to a descriptor, as one job for every caller.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace y2k::host {

// Gives up silently on an error: the callers have nowhere else to say it.
inline void write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

}  // namespace y2k::host
