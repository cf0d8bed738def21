// What both programs do around their routine on the Windows console: the
// console's modes and events set up before and put back after, and a window
// of their own kept open until the outcome has been read.
#pragma once

#include "../core/program.h"

namespace y2k::windows {

// Runs routine on the console and returns the exit status. Without a
// console it writes the line no_console on standard error and returns 1.
int run_on_console(Routine routine, const char* no_console);

}  // namespace y2k::windows
