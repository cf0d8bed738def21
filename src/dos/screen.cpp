// 80 by 25 cells of light grey on black, with the program's own print
// position; the hardware cursor follows it, so that DOS output after the
// dialogue starts where the dialogue ended.
#include "screen.h"

#include <stdint.h>

#include "../core/platform.h"
#include "bios.h"
#include "far.h"

namespace dos {
namespace {

constexpr uint8_t columns = 80;
constexpr uint8_t rows = 25;
constexpr uint16_t row_bytes = columns * 2;  // a character and its attribute
constexpr uint16_t screen_bytes = rows * row_bytes;
constexpr uint16_t attribute = 0x07;
constexpr uint16_t blank = attribute << 8 | ' ';

uint16_t video_segment;
uint8_t row;
uint8_t column;

uint16_t cell(uint8_t r, uint8_t c) {
  return static_cast<uint16_t>((r * columns + c) * 2);
}

// Every cell from the offset to the end of the screen becomes a blank.
void blank_from(uint16_t offset) {
  for (; offset < screen_bytes; offset += 2) {
    far_write16(video_segment, offset, blank);
  }
}

void scroll_up() {
  for (uint16_t at = 0; at < screen_bytes - row_bytes; at += 2) {
    far_write16(video_segment, at, far_read16(video_segment, at + row_bytes));
  }
  blank_from(screen_bytes - row_bytes);
}

void line_feed() {
  if (++row == rows) {
    scroll_up();
    row = rows - 1;
  }
}

void draw(unsigned char c) {
  far_write16(video_segment, cell(row, column),
              static_cast<uint16_t>(attribute << 8 | c));
  if (++column == columns) {
    column = 0;
    line_feed();
  }
}

void move_cursor() {
  bios::set_cursor(row, column);
}

}  // namespace

void screen_start() {
  video_segment = bios::text_video_segment();
}

}  // namespace dos

namespace y2k::platform {

void clear_screen() {
  dos::blank_from(0);
  dos::row = 0;
  dos::column = 0;
  dos::move_cursor();
}

void write_text(Text text) {
  for (; *text != '\0'; ++text) dos::draw(static_cast<unsigned char>(*text));
  dos::move_cursor();
}

void write_line_end() {
  dos::column = 0;
  dos::line_feed();
  dos::move_cursor();
}

// The BIOS sounds it and moves nothing.
void write_bell() {
  bios::teletype('\a');
}

}  // namespace y2k::platform
