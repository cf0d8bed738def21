// The generic interrupt call, for the one service that needs more than a
// wrapper's inline INT (EXEC, across which DOS 2 loses SS:SP), and the
// program's own interrupt routines.
#pragma once

#include <stdint.h>

namespace dos {

// Offsets are relied on by call_interrupt in interrupt.S.
struct Registers {
  uint16_t ax, bx, cx, dx, si, di;
  uint16_t es, ds;  // 0 stands for the program's own segment
  uint16_t flags;   // as the service returned them
};

inline constexpr uint16_t carry_flag = 0x0001;

}  // namespace dos

// Calls interrupt vector `number` with the registers in `registers` and
// stores what the service returned (all but DS).
extern "C" void call_interrupt(uint8_t number, dos::Registers* registers);

// Interrupt routines of interrupt.S.
extern "C" void ctrl_break_handler();      // INT 1Bh: sets a flag, no more
extern "C" void ctrl_c_handler();          // INT 23h: the run goes on
extern "C" void critical_error_handler();  // INT 24h: answers as below

// What the INT 24h routine answers: Fail (3), or Ignore (0) on DOS 2.
inline constexpr uint8_t answer_fail = 3, answer_ignore = 0;
extern "C" uint8_t critical_error_answer;
