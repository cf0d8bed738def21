// The DOS and BIOS services only the test runner uses, one wrapper each.
#pragma once

#include <stdint.h>

#include "dos.h"

namespace runner {

// A byte outside the runner's segment, through FS as src/dos/far.h reads
// words.
inline uint8_t far_read8(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %b0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

// Puts a key word into the BIOS keyboard buffer as if it had been typed.
bool store_key(uint16_t key);

// The cursor of page 0 as the BIOS keeps it: row in the high byte.
uint16_t cursor_position();

// EXEC (4B00h): runs program and returns once it has ended.
struct ExecBlock {
  uint16_t environment;  // 0: a copy of the parent's
  dos::FarPointer command_tail;
  dos::FarPointer fcb1, fcb2;
};
bool exec(const char* program, ExecBlock& block);

// 4Dh: the exit status in the low byte, how the program ended in the high.
uint16_t return_code();

}  // namespace runner
