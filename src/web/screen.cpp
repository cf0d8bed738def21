// The page's text screen: 80 by 25 cells in code page 437, as the program
// writes them, with its own print position; each row that changed is handed
// to the page in Unicode at once.
#include "../core/platform.h"
#include "charset.h"
#include "page.h"

namespace y2k::web {
namespace {

constexpr int columns = 80;
constexpr int rows = 25;

unsigned char cells[rows][columns];
int row;
int column;

void show(int r) {
  // Three bytes of UTF-8 at most for each cell.
  char text[columns * 3];
  size_t length = 0;
  for (unsigned char code : cells[r]) {
    length += to_utf8(from_cp437(code), text + length);
  }
  y2k_web_show_row(r, text, length);
}

void line_feed() {
  if (++row < rows) return;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c < columns; ++c) cells[r][c] = cells[r + 1][c];
  }
  for (unsigned char& cell : cells[rows - 1]) cell = ' ';
  row = rows - 1;
  for (int r = 0; r < rows; ++r) show(r);
}

}  // namespace
}  // namespace y2k::web

namespace y2k::platform {

void clear_screen() {
  for (auto& cells_of_row : web::cells) {
    for (unsigned char& cell : cells_of_row) cell = ' ';
  }
  web::row = 0;
  web::column = 0;
  for (int r = 0; r < web::rows; ++r) web::show(r);
}

void write_text(Text text) {
  for (; *text != '\0'; ++text) {
    web::cells[web::row][web::column] = static_cast<unsigned char>(*text);
    int drawn_on = web::row;
    if (++web::column == web::columns) {
      web::column = 0;
      web::show(drawn_on);
      web::line_feed();
    }
  }
  web::show(web::row);
}

void write_line_end() {
  web::column = 0;
  web::line_feed();
}

// A short tone where the browser lets the page make one.
void write_bell() {
  y2k_web_bell();
}

}  // namespace y2k::platform
