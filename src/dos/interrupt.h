// Every DOS and BIOS service is reached through one register set and one
// call routine, as an INT instruction would.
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

inline bool failed(const Registers& r) {
  return (r.flags & carry_flag) != 0;
}

inline uint16_t service(uint8_t ah, uint8_t al = 0) {
  return static_cast<uint16_t>(ah << 8 | al);
}

// The program's segment offset of an object: CS = DS = ES = SS throughout.
inline uint16_t near_offset(const void* object) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
}

}  // namespace dos

// Calls interrupt vector `number` with the registers in `registers` and
// stores what the service returned (all but DS).
extern "C" void call_interrupt(uint8_t number, dos::Registers* registers);

// Interrupt routines of interrupt.S.
extern "C" void ctrl_break_handler();      // INT 1Bh: sets a flag, no more
extern "C" void ctrl_c_handler();          // INT 23h: the run goes on
extern "C" void critical_error_handler();  // INT 24h: answers Fail
