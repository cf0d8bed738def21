#include "program.h"

#include <windows.h>

#include "../core/platform.h"
#include "../core/target.h"
#include "console.h"
#include "files.h"
#include "screen.h"
#include "window_texts.h"
#include "write_all.h"

namespace {

// A window of its own closes the moment the program ends, and the outcome
// would go unread: it stays, with one more line, until a key. In a shared
// console (cmd, PowerShell, Windows Terminal) the run ends at once.
void keep_own_window_open() {
  if (!y2k::windows::console_is_own()) return;
  // After a report, which has no line end of its own.
  if (!y2k::windows::cursor_at_line_start()) y2k::platform::write_line_end();
  y2k::platform::write_text(y2k::windows::closing_hint);
  y2k::windows::screen_flush();
  // A habitual Enter after the answer, or a key held down, must not close
  // the window before the outcome has been read: what arrives in the first
  // second is dropped.
  Sleep(1000);
  FlushConsoleInputBuffer(y2k::windows::console_input());
  y2k::platform::read_key();
}

}  // namespace

namespace y2k::windows {

int run_on_console(Routine routine, const char* why) {
  if (!console_start()) {
    console_restore();
    // Kept out of the target, as every later line is (as with
    // "2>> velk1.exe"): the folder is looked at first.
    look_at_the_target_names(target::name);
    if (stream_is_target(STD_ERROR_HANDLE)) return 1;
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    const char* line[] = {program_name, ": needs a console ", why, "\r\n"};
    for (const char* part : line) write_all(errors, part);
    return 1;
  }
  int status = run(routine);
  screen_flush();
  keep_own_window_open();
  console_restore();
  return status;
}

}  // namespace y2k::windows
