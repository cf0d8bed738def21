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

// Two bytes of the site, as its two records hold them; the pair before
// the patch and after it.
using Pair = char[2];
inline constexpr Pair unpatched = {'1', '9'};
inline constexpr Pair patched = {'2', '0'};

static_assert(first_site / 512 == second_site / 512);

}  // namespace y2k::target
