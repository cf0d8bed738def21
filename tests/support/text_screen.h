// The 80 by 25 text screen a transcript leaves, drawn as the DOS program
// draws it: from its clear on, CR to column 0, LF a row down, the bell
// nowhere, a full row going on at the start of the next. Every suite that
// compares a screen compares it with this one, in its own form.
#pragma once

#include <array>
#include <string>

#include "screens.h"

namespace text_screen {

inline constexpr int width = 80;
inline constexpr int height = 25;

struct Screen {
  std::array<std::string, height> rows;  // code page 437, 80 bytes each
  int row = 0, column = 0;               // the cursor
};

// transcript: code page 437, from "<clear>" on, as expected.h writes it.
inline Screen render(const std::string& transcript) {
  Screen s;
  s.rows.fill(std::string(width, ' '));
  const std::string clear = "<clear>";
  std::string text = transcript.starts_with(clear)
                         ? transcript.substr(clear.size())
                         : transcript;
  for (char c : text) {
    if (c == '\r') {
      s.column = 0;
    } else if (c == '\n') {
      ++s.row;
    } else if (c != '\a') {
      s.rows.at(s.row)[s.column] = c;
      if (++s.column == width) {
        s.column = 0;
        ++s.row;
      }
    }
  }
  return s;
}

// As video memory holds it: character and attribute (light grey on black)
// for each of the 2,000 cells.
inline std::string cells(const Screen& s) {
  std::string memory;
  for (const std::string& row : s.rows) {
    for (char c : row) {
      memory += c;
      memory += '\7';
    }
  }
  return memory;
}

// Video memory's characters row by row, the attributes left out and any
// but printable ASCII as "?": for a message that shows where two differ.
inline std::string characters(const std::string& memory) {
  std::string text;
  for (std::size_t i = 0; i < memory.size(); i += 2) {
    unsigned char c = static_cast<unsigned char>(memory[i]);
    text += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    if ((i / 2) % width == width - 1) text += '\n';
  }
  return text;
}

// In UTF-8, a line each: with every row's blanks to its end, joined by
// LF (the page's screen), or with them cut, each ended by LF (a terminal
// emulator's capture of its 25 rows).
enum class Blanks { kept, cut };
inline std::string lines(const Screen& s, Blanks blanks) {
  std::string text;
  for (int r = 0; r < height; ++r) {
    std::string row = s.rows[r];
    if (blanks == Blanks::cut) {
      row.erase(row.find_last_not_of(' ') + 1);
      text += screens::utf8(row) + "\n";
    } else {
      text += screens::utf8(row) + (r + 1 < height ? "\n" : "");
    }
  }
  return text;
}

}  // namespace text_screen
