// What both programs do around their routine on the Windows console: the
// console's modes and events set up before and put back after, and a window
// of their own kept open until the outcome has been read.
#pragma once

#include "../core/program.h"

namespace y2k::windows {

// The program's name, for what it says on standard error; each program's
// main.cpp defines it.
extern const char program_name[];

// Runs routine on the console and returns the exit status. Without a
// console it says on standard error that it needs one `why` (as in "to ask
// before patching") and returns 1.
int run_on_console(Routine routine, const char* why);

}  // namespace y2k::windows
