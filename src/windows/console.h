// The console, as /dev/tty is on POSIX: CONIN$ and CONOUT$, so that
// standard output carries only the report. Every key arrives at once,
// unechoed, Ctrl-C included, and the modes found come back on every way
// out, console control events included.
#pragma once

#include <windows.h>

namespace y2k::windows {

// Opens the console and sets its input mode. Returns false, with the last
// error set, where the process has no console.
bool console_start();

// Puts back the modes console_start() found. Safe to call twice, and from
// the thread that handles console control events.
void console_restore();

HANDLE console_input();
HANDLE console_output();

// Whether this process is alone in its console: started by a double-click,
// a shortcut or start, it has a window of its own, which closes with it.
bool console_is_own();

// Whether the cursor stands at the start of a line.
bool cursor_at_line_start();

}  // namespace y2k::windows
