// Writing a whole buffer to a descriptor, as one job for every caller.
#pragma once

#include <errno.h>
#include <stddef.h>
#include <unistd.h>

namespace y2k::host {

// Gives up silently on an error: the callers have nowhere else to say it.
inline void write_all(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace y2k::host
