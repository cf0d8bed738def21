// y2kpatch.exe for the Windows console: the dialogue on the console, the
// target in the current folder.
#include <windows.h>

#include "../core/program.h"
#include "console.h"
#include "screen.h"

namespace {

void say_on_standard_error(const char* line) {
  DWORD length = 0, written;
  while (line[length] != '\0') ++length;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, length, &written, nullptr);
}

}  // namespace

int main() {
  if (!y2k::windows::console_start()) {
    y2k::windows::console_restore();
    say_on_standard_error(
        "y2kpatch: needs a console to ask before patching\r\n");
    return 1;
  }
  int status = y2k::run();
  y2k::windows::screen_flush();
  y2k::windows::console_restore();
  return status;
}
