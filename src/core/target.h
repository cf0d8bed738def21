// What the program knows of velk1.exe, release 1.63c.
#pragma once

#include <stdint.h>

namespace y2k::target {

inline constexpr char name[] = "velk1.exe";
inline constexpr uint32_t supported_length = 825619;
// The year text's two bytes, at these offsets. Both lie in the disk sector
// of bytes 113,152 to 113,663, so one write changes both or neither.
inline constexpr uint32_t first_site = 113213;
inline constexpr uint32_t second_site = 113214;

// The pair at the site before the patch and after it.
inline constexpr char unpatched[2] = {'1', '9'};
inline constexpr char patched[2] = {'2', '0'};

static_assert(first_site / 512 == second_site / 512);

}  // namespace y2k::target
