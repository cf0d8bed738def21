// The run-time error numbers a file operation can end the run with.
#pragma once

namespace y2k::error {

inline constexpr int none = 0;
inline constexpr int cannot_open = -24;  // neither opened for writing nor made
inline constexpr int no_memory = -12;
inline constexpr int read_failed = -13;
inline constexpr int past_end = 90;  // no byte at that record
inline constexpr int write_failed = -13;
inline constexpr int disk_full = -28;  // fewer bytes written than asked

}  // namespace y2k::error
