// The dialogue's screen on the terminal: the normal screen, not the
// alternate one, so that the dialogue stays visible after the run.
#include "screen.h"

#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include "../core/platform.h"
#include "charset.h"
#include "terminal.h"

namespace y2k::host {
namespace {

// The whole dialogue, with room to spare for the widest character set.
char collected[4096];
volatile sig_atomic_t collected_length = 0;

void collect(const char* bytes, size_t length) {
  if (collected_length + length > sizeof collected) screen_flush();
  memcpy(collected + collected_length, bytes, length);
  collected_length = collected_length + static_cast<int>(length);
}

// Where the family's part of a terminal's name ends: at its end, or where
// a variant follows after "-" or "." (xterm-256color,
// screen.xterm-256color, vt100-am).
bool family_ends(char c) {
  return c == '\0' || c == '-' || c == '.';
}

// The families of terminals and emulators that take ESC [ H ESC [ 2 J, by
// the names their terminfo entries go by: among them a VT100 and every DEC
// terminal after it (VT1xx to VT5xx), but not the VT52 and those before.
bool takes_ansi_clear(const char* terminal) {
  static const char* const families[] = {
      "xterm",  "linux",   "screen",      "tmux",   "rxvt",   "konsole",
      "gnome",  "vte",     "putty",       "st",     "foot",   "alacritty",
      "kitty",  "wezterm", "contour",     "mlterm", "kterm",  "Eterm",
      "eterm",  "dtterm",  "aixterm",     "nxterm", "ansi",   "pcansi",
      "cygwin", "mintty",  "ms-terminal", "cons25", "wsvt25", "iterm",
      "iTerm2", "nsterm",  "termite",
  };
  if (terminal == nullptr) return false;
  for (const char* name : families) {
    size_t length = strlen(name);
    if (strncmp(terminal, name, length) == 0 && family_ends(terminal[length]))
      return true;
  }
  if (strncmp(terminal, "vt", 2) != 0) return false;
  size_t digits = strspn(terminal + 2, "0123456789");
  return digits == 3 && terminal[2] >= '1' && terminal[2] <= '5' &&
         family_ends(terminal[2 + digits]);
}

}  // namespace

void screen_flush() {
  terminal_write(collected, collected_length);
  collected_length = 0;
}

}  // namespace y2k::host

namespace y2k::platform {

// A terminal that is not known to take the ANSI clear gets no escape
// sequence at all: "dumb" (Emacs' shell, a serial line), no TERM to say
// what it can, or one whose clear is another (a VT52's ESC H ESC J, an
// ADM-3A's Ctrl-Z). There the dialogue starts on a fresh line instead.
void clear_screen() {
  if (!host::takes_ansi_clear(getenv("TERM"))) {
    write_line_end();
    return;
  }
  host::collect("\x1b[H\x1b[2J", 7);
}

void write_text(Text text) {
  char shown[longest_text * host::widest_character];
  size_t length = host::from_cp437(text, strlen(text), shown, sizeof shown);
  host::collect(shown, length);
}

void write_line_end() {
  host::collect("\r\n", 2);
}

void write_bell() {
  host::collect("\a", 1);
}

}  // namespace y2k::platform
