// Fixed byte strings of the dialogue, in code page 437.
#pragma once

#include <stddef.h>

namespace y2k {

struct Text {
  const char* bytes;
  size_t length;
};

// The length comes from the literal, so a text may hold any byte but NUL.
template <size_t N>
constexpr Text text(const char (&bytes)[N]) {
  return Text{bytes, N - 1};
}

}  // namespace y2k
