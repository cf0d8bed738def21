// y2kpatch.exe for the Windows console: the dialogue on the console, the
// target in the current folder.
#include <windows.h>

#include "../core/platform.h"
#include "../core/program.h"
#include "console.h"
#include "screen.h"

namespace {

// "Drück eine Taste, um das Fenster zu schließen." in code page 437.
constexpr char closing_hint[] =
    "Dr\x81"
    "ck eine Taste, um das Fenster zu schlie\xe1"
    "en.";

// A window of its own closes the moment the program ends, and the outcome
// would go unread: it stays, with one more line, until a key. In a shared
// console (cmd, PowerShell, Windows Terminal) the run ends at once.
void keep_own_window_open() {
  if (!y2k::windows::console_is_own()) return;
  // After a report, which has no line end of its own.
  if (!y2k::windows::cursor_at_line_start()) y2k::platform::write_line_end();
  y2k::platform::write_text(closing_hint);
  y2k::windows::screen_flush();
  // A habitual Enter after the answer, or a key held down, must not close
  // the window before the outcome has been read: what arrives in the first
  // second is dropped.
  Sleep(1000);
  FlushConsoleInputBuffer(y2k::windows::console_input());
  y2k::platform::read_key();
}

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
  keep_own_window_open();
  y2k::windows::console_restore();
  return status;
}
