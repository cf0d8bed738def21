// Generated stand-ins for velk1.exe: never a copy of a real program.
#pragma once

#include <cstddef>
#include <string>

#include "target.h"

namespace fixture {

inline constexpr std::size_t supported_length = y2k::target::supported_length;
inline constexpr std::size_t site = y2k::target::first_site;

// A made-up file of the given length holding pair at the patch site.
inline std::string target(const std::string& pair,
                          std::size_t length = supported_length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  }
  for (std::size_t i = 0; i < pair.size() && site + i < length; ++i) {
    bytes[site + i] = pair[i];
  }
  return bytes;
}

}  // namespace fixture
