// Short named wrappers for the PC BIOS video and keyboard services, and the
// BIOS data the programs read.
#pragma once

#include <stdint.h>

namespace bios {

// The segment of text video memory: B000h on a monochrome adapter (mode 7),
// else B800h.
uint16_t text_video_segment();
void set_cursor(uint8_t row, uint8_t column);  // on page 0
void teletype(char c);                         // INT 10h 0Eh, page 0

// Waits for a key; the character code in the low byte, the scan code above.
uint16_t read_key();
// Puts a key word into the keyboard buffer as if it had been typed.
bool store_key(uint16_t key);

// The cursor of page 0 as the BIOS keeps it: row in the high byte.
uint16_t cursor_position();

}  // namespace bios
