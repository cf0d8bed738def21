// The dialogue's screen on the terminal: the normal screen, not the
// alternate one, so that the dialogue stays visible after the run.
#include <cstring>
#include <string>

#include "../core/platform.h"
#include "charset.h"
#include "terminal.h"

namespace y2k::platform {

void clear_screen() {
  host::terminal_write("\x1b[H\x1b[2J", 7);
}

void write_text(Text text) {
  std::string shown = host::from_cp437(text, std::strlen(text));
  host::terminal_write(shown.data(), shown.size());
}

void write_line_end() {
  host::terminal_write("\r\n", 2);
}

void write_bell() {
  host::terminal_write("\a", 1);
}

}  // namespace y2k::platform
