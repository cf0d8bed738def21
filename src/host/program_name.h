// The program's name, for what it says on standard error; each program's
// main.cpp defines it.
#pragma once

namespace y2k::host {

extern const char program_name[];

}  // namespace y2k::host
