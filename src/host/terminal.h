// The controlling terminal in raw mode: every key arrives at once, unechoed,
// Ctrl-C and Ctrl-Z included, and the old settings come back on every way
// out.
#pragma once

#include <stddef.h>

namespace y2k::host {

// Opens /dev/tty and switches it to raw mode, keeping what was typed ahead.
// Returns false, with errno set, where there is no terminal.
bool terminal_start();

// Puts back the settings terminal_start() found, for good. Safe to call
// twice, and from a signal handler.
void terminal_restore();

// Around a stop: the settings found while stopped, raw mode again after.
// Each acts only while the program is in the terminal's foreground, and
// both are safe in a signal handler.
void terminal_suspend();
void terminal_resume();

void terminal_write(const char* bytes, size_t length);

// How long a read waits: for the first byte of a key as long as it takes;
// for the rest of one a tenth of a second, long enough for a slow link,
// short enough not to be noticed after a lone Esc.
enum class Wait { for_ever, briefly };

// The next byte typed. Returns -1 at end of file, on an error, or when the
// wait ran out.
int terminal_read_byte(Wait wait);

}  // namespace y2k::host
