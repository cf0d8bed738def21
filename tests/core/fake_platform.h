// A platform for the core alone: a screen transcript, a queue of keys and
// one target file held in memory, with a failure that can be put on any
// file operation.
#pragma once

#include <stdint.h>

#include <deque>
#include <optional>
#include <string>

namespace fake {

// The screen as written: texts as their bytes, a line end as CR LF, the
// bell as BEL, and a clear as "<clear>".
inline std::string screen;
inline std::string standard_output;
inline std::deque<unsigned char> keys;

// File operations, counted in the order the core asks for them: open,
// length, read, write and sync (the presence test and close are not
// counted). The one numbered fail_at answers with fail_error.
struct Disk {
  std::optional<std::string> target;  // velk1.exe's bytes, if it exists
  std::optional<bool> present;        // what the presence test says, if not
                                      // simply whether the target exists
  int operations = 0;
  int fail_at = -1;
  int fail_error = 0;
  int open_handles = 0;
  int presence_tests = 0;
  size_t screen_at_sync = std::string::npos;  // screen size at a sync
  bool held = false;                          // interruptions held back now
  int unheld_writes = 0;  // writes and syncs made while not held
};
inline Disk disk;

void reset();

}  // namespace fake
