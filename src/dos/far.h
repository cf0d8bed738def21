// Memory outside the program's segment, reached through FS, which nothing
// else uses.
#pragma once

#include <stdint.h>

namespace dos {

inline void far_write16(uint16_t segment, uint16_t offset, uint16_t value) {
  // The offset is widened to 32 bits because a 16-bit address allows only BX, BP, SI or DI as its
  // base; this form takes whichever register is picked.
  asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%k2)"
               :
               : "r"(segment), "r"(value), "r"(static_cast<uint32_t>(offset))
               : "memory");
}

inline uint16_t far_read16(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %w0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

// DS equals CS and the PSP here, so set_vector can pair it with a handler's offset.
inline uint16_t own_segment() {
  uint16_t segment;
  asm volatile("movw %%ds, %w0" : "=r"(segment));
  return segment;
}

}  // namespace dos
