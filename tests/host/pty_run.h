// Runs the real y2kpatch on a pseudo-terminal in a scratch folder, the way
// a user at a terminal would.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pty {

// A standard stream opened on a file of the folder instead of the pipe or
// the terminal: read and write, as by "1<>", or appending, as by "2>>".
struct Redirect {
  int fd;
  std::string into;
  bool appends = false;
};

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
  std::vector<Redirect> redirects;
  long file_size_limit = 0;  // in bytes, as by ulimit -f; 0: none
  // Descriptors 3 up to this one left open and inheritable, as a careless
  // parent leaves them; 0: none.
  int open_descriptors_up_to = 0;
  // How long after typing the screen is looked at once (screen_at_look).
  int look_after_typing_ms = 0;
  long descriptor_limit = 0;  // as by ulimit -n; 0: none
  bool as_nobody = false;     // run by user nobody where the test is root
  // The program started under this command and its arguments (strace with
  // its injections: see traced()); empty: started itself.
  std::vector<std::string> run_under;
  // What another process does to the folder meanwhile, once meanwhile_when
  // says so (as once strace holds the program in a call: see holding()).
  std::function<bool()> meanwhile_when;
  std::function<void()> meanwhile;
};

// The program under test: $Y2K_PROGRAM where set, else the y2kpatch built
// here; for undo, $Y2K_UNDO_PROGRAM, else the y2kundo built here.
const char* program(bool undo = false);

// The environment that loads the fault shim with one of its faults.
std::vector<std::string> with_fault(const std::string& fault);

// strace, where it is installed, as run_under: the syscalls (as
// "pwrite64", or strace's "/^open(at)?$") on velk1.exe of the folder, and
// on its descriptor, each held ms milliseconds before the kernel takes it,
// for the static program too, and written to the file trace in the
// folder. Empty where strace is missing.
std::vector<std::string> traced(const std::string& syscalls, int ms,
                                const std::string& trace = "trace.txt");

// Whether the trace at path shows a call held: strace writes the call's
// start as it holds it, the rest once the kernel has taken it.
std::function<bool()> holding(const std::string& path);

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

// With no controlling terminal at all, as under cron; standard output and
// error are pipes, but where redirected.
struct Detached {
  std::string standard_output;
  std::string standard_error;
  int exit_status = -1;
};
Detached run_without_terminal(const std::string& folder, bool undo = false,
                              const std::vector<Redirect>& redirects = {});

}  // namespace pty
