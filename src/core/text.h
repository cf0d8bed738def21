// Fixed byte strings of the dialogue, in code page 437, each ended by a NUL
// (no text holds one), so that a text costs no more than its bytes.
#pragma once

#include <stddef.h>

namespace y2k {

using Text = const char*;

// No text is longer than a screen row, so that a room may size what it
// converts a text in from this; each header of texts checks its own
// against it.
inline constexpr size_t longest_text = 80;

// Whether every one of texts is no longer than longest_text.
template <size_t N>
constexpr bool all_fit(const Text (&texts)[N]) {
  for (Text text : texts) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    if (length > longest_text) return false;
  }
  return true;
}

}  // namespace y2k
