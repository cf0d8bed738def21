// The one key of the dialogue, from the console's input events: one key is
// one key-down event; a modifier or lock key alone is no answer at all.
#include "../core/platform.h"
#include "console.h"
#include "screen.h"

namespace y2k::platform {
namespace {

bool is_modifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

bool next_key_down(KEY_EVENT_RECORD& key) {
  for (;;) {
    INPUT_RECORD event;
    DWORD read;
    if (!ReadConsoleInputW(windows::console_input(), &event, 1, &read) ||
        read == 0) {
      return false;
    }
    if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) {
      continue;
    }
    key = event.Event.KeyEvent;
    if (!is_modifier(key.wVirtualKeyCode)) return true;
  }
}

}  // namespace

unsigned char read_key() {
  windows::screen_flush();  // the prompt must be there before the wait
  KEY_EVENT_RECORD key;
  if (!next_key_down(key)) return 0;
  DWORD state = key.dwControlKeyState;
  bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  bool ctrl = state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  wchar_t character = key.uChar.UnicodeChar;
  // AltGr arrives as Ctrl and Alt together and types characters.
  if ((alt && !ctrl) || character == 0) return 0;
  if (IS_HIGH_SURROGATE(character)) {
    next_key_down(key);  // its other half, which no code page 437 has
    return 0;
  }
  char code;
  BOOL defaulted = FALSE;
  if (WideCharToMultiByte(437, WC_NO_BEST_FIT_CHARS, &character, 1, &code, 1,
                          nullptr, &defaulted) != 1 ||
      defaulted) {
    return 0;
  }
  return static_cast<unsigned char>(code);
}

}  // namespace y2k::platform
