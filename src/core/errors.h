// The run-time error numbers a file operation can end the run with.
#pragma once

#include <stdint.h>

namespace y2k {

// Sixteen bits hold every one, as on DOS, where they keep the code short.
using Error = int16_t;

namespace error {

inline constexpr Error none = 0;
// Neither opened for writing nor made.
inline constexpr Error cannot_open = -24;
inline constexpr Error read_failed = -13;
inline constexpr Error past_end = 90;  // no byte at that record
inline constexpr Error write_failed = -13;
inline constexpr Error disk_full = -28;  // fewer bytes written than asked
// No run-time error, and never the end of a run: the open found no file
// of the name after all, which the programs take as the look's absent.
inline constexpr Error no_file = 2;

}  // namespace error
}  // namespace y2k
