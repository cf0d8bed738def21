// What every program of ours does before its own logic runs.
#pragma once

#include <stdint.h>

namespace dos {

// Gives back to DOS all memory beyond the program and its stack.
void keep_own_memory_only();

// "Out of Memory Error", then exit status 255.
[[noreturn]] void out_of_memory();

}  // namespace dos

// Called by startup.S on DOS's own stack, before the BSS is cleared: ends a
// run on DOS 1 at once, and one without room for the program.
extern "C" void start_checks();

// Each program's entry after startup.S; it ends the process itself.
extern "C" [[noreturn]] void program_main();
