// Standard output carries nothing but the run-time error report.
#include <unistd.h>

#include "../core/platform.h"
#include "files.h"
#include "screen.h"
#include "write_all.h"

namespace y2k::platform {

void write_standard_output(const char* bytes, size_t length) {
  host::screen_flush();  // the report comes after what the dialogue said
  // Standard output redirected into the target itself, or into another
  // spelling of its name ("1<> velk1.exe", ">> VELK1.EXE"): the report
  // would overwrite its header or lengthen it. It is left out; the exit
  // status still tells.
  if (host::stream_is_target(STDOUT_FILENO)) return;
  host::write_all(STDOUT_FILENO, bytes, length);
}

}  // namespace y2k::platform
