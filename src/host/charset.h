// Code page 437, the program's own, against the terminal's character set.
#pragma once

#include <stddef.h>

namespace y2k::host {

// Takes the terminal's character set from the locale (LC_ALL, LC_CTYPE,
// LANG); a plain ASCII locale gets UTF-8, which is what terminals speak
// today.
void charset_start();

// The most bytes a character of code page 437 takes in a character set this
// program writes: UTF-8 takes 3, GB18030 4, a stateful set 6 with its
// switch there and back.
inline constexpr size_t widest_character = 8;

// Converts length bytes of code page 437 for the terminal into out, which
// has room for capacity bytes; returns how many it wrote.
size_t from_cp437(const char* bytes, size_t length, char* out, size_t capacity);

// Whether the bytes typed at the terminal are a whole character yet in its
// character set (false: more are to come). Once they are, code is its code
// page 437 code, 0 where code page 437 has none.
bool to_cp437(const char* bytes, size_t length, unsigned char& code);

}  // namespace y2k::host
