// The run-time error report, through DOS print string, which wants a "$"
// after the text (the report's own NUL is printed as a character).
#include "../core/platform.h"
#include "dos.h"

namespace y2k::platform {

void write_standard_output(const char* bytes, size_t length) {
  char text[64];
  size_t n = 0;
  for (; n < length && n < sizeof text - 1; ++n) text[n] = bytes[n];
  text[n] = '$';
  dos::print_string(text);
}

}  // namespace y2k::platform
