// What both programs do around their routine on a POSIX terminal: the
// standard descriptors, the signals and the terminal, set up before and
// put back after.
#pragma once

#include "../core/program.h"

namespace y2k::host {

// The program's name, for what it says on standard error; each program's
// main.cpp defines it.
extern const char program_name[];

// Runs routine on the controlling terminal and returns the exit status.
// Without a terminal it says on standard error that it needs one `why`
// (as in "to ask before patching") and returns 1.
int run_on_terminal(Routine routine, const char* why);

}  // namespace y2k::host
