// A platform for the core alone: a screen transcript, a queue of keys and
// one target file on a disk that keeps what is written in its cache until
// a sync, with a fault that can be put on any file call.
#pragma once

#include <setjmp.h>
#include <stdint.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fake {

// The screen as written: texts as their bytes, a line end as CR LF, the
// bell as BEL, and a clear as "<clear>".
inline std::string screen;
inline std::string standard_output;
inline std::deque<unsigned char> keys;
// What happens to the disk while the program waits for a key, and while
// a write waits to reach it, if anything.
inline std::function<void()> while_waiting;
inline std::function<void()> while_writing;

// The file calls of the seam, as the fake counts them (close cannot fail).
enum class Call { present, open, length, read, write, sync };

enum class Fault {
  none,
  error,      // the call fails: see Disk::fail_error
  kill,       // the process ends before the call: what it wrote stays
  power_cut,  // the machine stops before the call: what it synced stays
};

// The fault's kind as a trace names it.
inline const char* name_of(Fault fault) {
  switch (fault) {
    case Fault::none:
      return "no fault";
    case Fault::error:
      return "error";
    case Fault::kill:
      return "kill";
    case Fault::power_cut:
      return "power cut";
  }
  return "?";
}

struct Disk {
  std::optional<std::string> target;  // velk1.exe's bytes on the disk
  std::optional<bool> present;        // what the presence test says, if not
                                      // simply whether the target exists
  bool read_only = false;             // refused for writing
  bool not_a_file = false;  // at the open: a FIFO put there since the look
  int opens_for_writing = 0;
  // The file as the program sees it while it is open: the disk and what
  // was written since, which only a sync puts on the disk and a close
  // drops.
  std::string cache;
  int open_handles = 0;
  std::vector<Call> calls;  // every file call of the run, in order

  // The fault, counted as SQLite's fault simulator counts: countdown calls
  // pass, then it fires (at the first call of kind fault_call instead,
  // where that is set); once, or, persistent, at every call from there on,
  // as a disk that has died.
  Fault fault = Fault::none;
  int countdown = 0;
  std::optional<Call> fault_call;
  bool persistent = false;
  // What a failing call returns; 0 for the error it would give itself
  // (error_of). A failing write of -28 takes its first byte (a short
  // write); a failing sync has put the cache on the disk all the same (a
  // disk that wrote but could not confirm it). Where disk_full, a failing
  // write or sync returns -28 and the rest their own.
  int fail_error = 0;
  bool disk_full = false;
  bool fault_fired = false;
  // The first call that failed, and what it returned.
  std::optional<Call> failed_call;
  int first_error = 0;

  size_t screen_at_sync = std::string::npos;  // screen size at a sync
  bool held = false;                          // interruptions held back now
  int unheld_writes = 0;  // writes and syncs made while not held
};
inline Disk disk;

// Another process empties the file while the first write waits.
inline void cut_short_at_the_first_write() {
  auto cut = std::make_shared<bool>(false);
  while_writing = [cut] {
    if (*cut) return;
    *cut = true;
    disk.cache.clear();
    disk.target = "";
  };
}

// Where a kill or a power cut takes the run: the test's setjmp.
inline jmp_buf crash_point;

// The error a failing call returns: fail_error, -28 for a write or a
// sync where disk_full, or the call's own: -24 for the open, -13 for the
// rest.
int error_of(Call call);

void reset();

}  // namespace fake
