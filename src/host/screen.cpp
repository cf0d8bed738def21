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

}  // namespace

void screen_flush() {
  terminal_write(collected, collected_length);
  collected_length = 0;
}

}  // namespace y2k::host

namespace y2k::platform {

// A terminal that cannot clear or position gets no escape sequence at all:
// "dumb" (Emacs' shell, a serial line), or no TERM to say what it can.
// There the dialogue starts on a fresh line instead.
void clear_screen() {
  const char* terminal = getenv("TERM");
  if (terminal == nullptr || terminal[0] == '\0' ||
      strcmp(terminal, "dumb") == 0) {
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
