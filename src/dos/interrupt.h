// The program's own interrupt routines (interrupt.S).
#pragma once

#include <stdint.h>

extern "C" void ctrl_break_handler();      // INT 1Bh: the run goes on
extern "C" void ctrl_c_handler();          // INT 23h: the run goes on
extern "C" void critical_error_handler();  // INT 24h: answers as below

// What the INT 24h routine answers: Fail (3), or Ignore (0) on DOS 2.
inline constexpr uint8_t answer_fail = 3, answer_ignore = 0;
extern "C" uint8_t critical_error_answer;
