// Standard output carries nothing but the run-time error report.
#include <unistd.h>

#include "../core/platform.h"
#include "screen.h"
#include "write_all.h"

namespace y2k::platform {

void write_standard_output(const char* bytes, std::size_t length) {
  host::screen_flush();  // the report comes after what the dialogue said
  host::write_all(STDOUT_FILENO, bytes, length);
}

}  // namespace y2k::platform
