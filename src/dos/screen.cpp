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

constexpr int columns = 80;
constexpr int rows = 25;
constexpr uint16_t attribute = 0x07;
constexpr uint16_t blank = attribute << 8 | ' ';

uint16_t video_segment;
int row;
int column;

uint16_t cell(int r, int c) {
  return static_cast<uint16_t>((r * columns + c) * 2);
}

void scroll_up() {
  for (int r = 1; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      far_write16(video_segment, cell(r - 1, c),
                  far_read16(video_segment, cell(r, c)));
    }
  }
  for (int c = 0; c < columns; ++c)
    far_write16(video_segment, cell(rows - 1, c), blank);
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
  bios::set_cursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}

}  // namespace

void screen_start() {
  video_segment = bios::text_video_segment();
}

}  // namespace dos

namespace y2k::platform {

void clear_screen() {
  for (int r = 0; r < dos::rows; ++r) {
    for (int c = 0; c < dos::columns; ++c) {
      dos::far_write16(dos::video_segment, dos::cell(r, c), dos::blank);
    }
  }
  dos::row = 0;
  dos::column = 0;
  dos::move_cursor();
}

void write_text(Text text) {
  for (size_t i = 0; i < text.length; ++i)
    dos::draw(static_cast<unsigned char>(text.bytes[i]));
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
