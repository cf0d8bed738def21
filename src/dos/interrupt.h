// The program's own interrupt routines (interrupt.S).
#pragma once

#include <stdint.h>

extern "C" void ctrl_break_handler();      // INT 1Bh: the run goes on
extern "C" void ctrl_c_handler();          // INT 23h: the run goes on
extern "C" void critical_error_handler();  // INT 24h: answers as below

// What the INT 24h routine answers: Fail (interrupt.S), or on DOS 2 Ignore.
inline constexpr uint8_t answer_ignore = 0;
extern "C" uint8_t critical_error_answer;
