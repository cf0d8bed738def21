// The two ways the core writes a text on the screen.
#pragma once

#include "platform.h"
#include "text.h"

namespace y2k {

inline void print(Text text) {
  platform::write_text(text);
}

inline void print_line(Text text) {
  platform::write_text(text);
  platform::write_line_end();
}

}  // namespace y2k
