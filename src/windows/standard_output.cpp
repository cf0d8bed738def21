// Standard output carries nothing but the run-time error report, byte for
// byte: its NUL included, no line end added.
#include <windows.h>

#include "../core/platform.h"
#include "files.h"
#include "screen.h"
#include "write_all.h"

namespace y2k::platform {

void write_standard_output(const char* bytes, size_t length) {
  windows::screen_flush();  // the report comes after what the dialogue said
  // Standard output redirected onto the target itself, in any spelling
  // (">> velk1.exe"): the report would lengthen it for good. It is left
  // out; the exit status still tells.
  if (windows::stream_is_target(STD_OUTPUT_HANDLE)) return;
  windows::write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes, length);
}

}  // namespace y2k::platform
