// The run-time error report, byte for byte on standard output (handle 1),
// its NUL included.
#include "../core/platform.h"
#include "dos.h"

namespace y2k::platform {

void write_standard_output(const char* bytes, size_t length) {
  constexpr uint16_t standard_output = 1;
  dos::write(standard_output, bytes, static_cast<uint16_t>(length));
}

}  // namespace y2k::platform
