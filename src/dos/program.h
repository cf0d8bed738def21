// What both programs do around their routine on DOS: the Ctrl-Break
// state, the vectors of INT 1Bh, 23h and 24h, and the screen, set up before
// and put back after.
#pragma once

#include "../core/program.h"

namespace dos {

// Runs routine and ends the process with its exit status.
[[noreturn]] void run_program(y2k::Routine routine);

}  // namespace dos
