// Writing a whole buffer to a handle, as one job for every caller.
#pragma once

#include <windows.h>

#include <cstddef>

namespace y2k::windows {

// Gives up silently on an error: the callers have nowhere else to say it.
inline void write_all(HANDLE handle, const char* bytes, size_t length) {
  while (length > 0) {
    DWORD written;
    if (!WriteFile(handle, bytes, static_cast<DWORD>(length), &written,
                   nullptr) ||
        written == 0) {
      return;
    }
    bytes += written;
    length -= written;
  }
}

inline void write_all(HANDLE handle, const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  write_all(handle, text, length);
}

}  // namespace y2k::windows
