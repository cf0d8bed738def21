// Runs the real y2kpatch on a pseudo-terminal in a scratch folder, the way
// a user at a terminal would.
#pragma once

#include <string>
#include <vector>

namespace pty {

struct Session {
  std::string folder;
  std::string typed_ahead;  // on the terminal before the program starts
  std::string typed;        // typed once the prompt is on the screen
  int signal = 0;           // sent instead of typing, if not 0
  std::vector<std::string> environment = {"LANG=C.UTF-8", "TERM=xterm"};
};

struct Outcome {
  std::string screen;  // all the program wrote to the terminal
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
Detached run_without_terminal(const std::string& folder);

}  // namespace pty
