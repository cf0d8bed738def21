// Runs the real y2kpatch on a pseudo-terminal in a scratch folder, the way
// a user at a terminal would.
#pragma once

#include <string>
#include <vector>

namespace pty {

struct Session {
  std::string folder;
  bool undo = false;        // y2kundo rather than y2kpatch
  std::string typed_ahead;  // on the terminal before the program starts
  std::string typed;        // typed once the prompt is on the screen
  int signal = 0;  // sent once the prompt is on the screen, before typing
  std::vector<std::string> environment = {"LANG=C.UTF-8", "TERM=xterm"};
  std::vector<int> closed_descriptors;  // closed when the program starts
  std::vector<int> ignored_signals;     // ignored when it starts, as by nohup
  bool output_reader_gone = false;      // standard output a broken pipe
  // Standard output opened on this file of the folder instead of the pipe:
  // read and write, as by "1<>", or appending, as by ">>".
  std::string output_into;
  bool output_appends = false;
  long file_size_limit = 0;  // in bytes, as by ulimit -f; 0: none
  // Descriptors 3 up to this one left open and inheritable, as a careless
  // parent leaves them; 0: none.
  int open_descriptors_up_to = 0;
  // How long after typing the screen is looked at once (screen_at_look).
  int look_after_typing_ms = 0;
};

// The program under test: $Y2K_PROGRAM where set, else the y2kpatch built
// here; for undo, $Y2K_UNDO_PROGRAM, else the y2kundo built here.
const char* program(bool undo = false);

// The environment that loads the fault shim with one of its faults.
std::vector<std::string> with_fault(const std::string& fault);

struct Outcome {
  std::string screen;          // all the program wrote to the terminal
  std::string screen_at_look;  // what it had written by then
  std::string standard_output;
  int exit_status = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string left_in_input;  // what the shell would read next
  bool settings_restored = false;
};

Outcome run(const Session& session);

// With no controlling terminal at all, as under cron.
struct Detached {
  std::string standard_output;
  std::string standard_error;
  int exit_status = -1;
};
Detached run_without_terminal(const std::string& folder, bool undo = false);

}  // namespace pty
