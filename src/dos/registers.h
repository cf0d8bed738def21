// How the wrappers fill a service's registers.
#pragma once

#include <stdint.h>

namespace dos {

// AH and AL in one word, as AX.
constexpr uint16_t service(uint8_t ah, uint8_t al = 0) {
  return static_cast<uint16_t>(ah << 8 | al);
}

// The program's segment offset of an object: CS = DS = ES = SS throughout.
inline uint16_t near_offset(const void* object) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
}

}  // namespace dos
