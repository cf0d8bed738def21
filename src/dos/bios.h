// Short named wrappers for the PC BIOS video and keyboard services.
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

}  // namespace bios
