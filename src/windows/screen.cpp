// The dialogue on the console: the texts from code page 437 to UTF-16 for
// WriteConsoleW, so that umlauts and box characters are right whatever the
// console's code page.
#include "screen.h"

#include "../core/platform.h"
#include "console.h"

namespace y2k::windows {
namespace {

wchar_t collected[2048];  // the whole dialogue, twice over
DWORD collected_length = 0;

void collect(const wchar_t* characters, DWORD length) {
  if (collected_length + length > sizeof collected / sizeof *collected) {
    screen_flush();
  }
  for (DWORD i = 0; i < length; ++i) {
    collected[collected_length++] = characters[i];
  }
}

}  // namespace

void screen_flush() {
  DWORD written;
  if (collected_length > 0) {
    WriteConsoleW(console_output(), collected, collected_length, &written,
                  nullptr);
  }
  collected_length = 0;
}

}  // namespace y2k::windows

namespace y2k::platform {

// The whole buffer, not only the window, in the console's own colours, and
// the cursor home, as cls does.
void clear_screen() {
  windows::screen_flush();
  HANDLE output = windows::console_output();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y, done;
  COORD home = {0, 0};
  FillConsoleOutputCharacterW(output, L' ', cells, home, &done);
  FillConsoleOutputAttribute(output, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(output, home);
}

void write_text(Text text) {
  // Code page 437 has one UTF-16 unit for each byte.
  wchar_t shown[longest_text];
  int length = 0;
  while (text[length] != '\0') ++length;
  int converted = MultiByteToWideChar(437, 0, text, length, shown,
                                      sizeof shown / sizeof *shown);
  windows::collect(shown, static_cast<DWORD>(converted));
}

void write_line_end() {
  windows::collect(L"\r\n", 2);
}

void write_bell() {
  windows::collect(L"\a", 1);
}

}  // namespace y2k::platform
