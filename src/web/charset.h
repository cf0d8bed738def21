// Code page 437, the program's own, against Unicode, which the page shows
// and its keys arrive in.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace y2k::web {

// The character a code stands for; below 0x80 it is ASCII's.
char16_t from_cp437(unsigned char code);

// The code of a character, 0 where code page 437 has none.
unsigned char to_cp437(uint32_t code_point);

// The character in UTF-8 into out, which has room for three bytes; returns
// how many it took.
size_t to_utf8(char16_t character, char* out);

}  // namespace y2k::web
