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

}  // namespace y2k::windows
