#include "pty_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "screens.h"

namespace pty {
namespace {

// A child still running after this is killed by run(), which then reports SIGKILL as the signal
// and leaves exit_status at -1.
constexpr auto time_limit = std::chrono::seconds(10);

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void write_all(int fd, const std::string& bytes) {
  if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) < 0) {
    throw std::runtime_error("cannot type on the terminal");
  }
}

// wait_ms bounds each poll, not the whole call: with 20 it returns after 20 ms of silence, with 0
// it takes only what is already there. A hang-up also counts as ready, so a read of 0 or less has
// to end the loop.
std::string drain(int fd, int wait_ms) {
  std::string bytes;
  struct pollfd ready = {fd, POLLIN, 0};
  char buffer[4096];
  while (poll(&ready, 1, wait_ms) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, n);
  }
  return bytes;
}

// The program where the user the run is made as can start it: for nobody,
// a copy in a folder of its own that anyone may enter, as a program
// installed on the system is; the build folder may lie where nobody may not
// go (a checkout under /root).
class ReachableProgram {
 public:
  ReachableProgram(bool undo, bool for_nobody) : path_(program(undo)) {
    if (!for_nobody) return;
    char name[] = "/tmp/y2kpatch-program-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("no folder");
    folder_ = name;
    // mkdtemp makes the folder with mode 0700, which would keep nobody out.
    chmod(name, 0755);
    std::string copy = folder_ + "/" + (undo ? "y2kundo" : "y2kpatch");
    std::ifstream in(path_, std::ios::binary);
    // The temporary stream closes the copy at the end of this statement; a file still open for
    // writing cannot be executed.
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
    chmod(copy.c_str(), 0755);
    path_ = copy;
  }
  ~ReachableProgram() {
    // Without a folder, path_ is the program itself, which must not be deleted.
    if (folder_.empty()) return;
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_, folder_;
};

[[noreturn]] void exec_program(const std::string& folder,
                               const std::vector<std::string>& environment,
                               const Session* session, const char* program) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  std::vector<char*> env;
  for (const std::string& e : environment)
    env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  if (session != nullptr) {
    for (const Redirect& r : session->redirects) {
      int into = open(r.into.c_str(), O_RDWR | (r.appends ? O_APPEND : 0));
      if (into < 0 || dup2(into, r.fd) < 0) _exit(125);
      close(into);
    }
    if (session->file_size_limit > 0) {
      struct rlimit limit = {static_cast<rlim_t>(session->file_size_limit),
                             static_cast<rlim_t>(session->file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) < 0) _exit(125);
    }
    for (int fd : session->closed_descriptors) close(fd);
    if (session->open_descriptors_up_to > 0) {
      struct rlimit limit;
      getrlimit(RLIMIT_NOFILE, &limit);
      rlim_t needed = static_cast<rlim_t>(session->open_descriptors_up_to) + 64;
      if (limit.rlim_cur < needed) {
        limit.rlim_cur = needed;
        if (limit.rlim_max < needed) limit.rlim_max = needed;
        if (setrlimit(RLIMIT_NOFILE, &limit) < 0) _exit(125);
      }
      int null = open("/dev/null", O_RDWR);
      for (int fd = 3; fd <= session->open_descriptors_up_to; ++fd) {
        if (fd != null && dup2(null, fd) < 0) _exit(125);
      }
    }
    for (int s : session->ignored_signals) signal(s, SIG_IGN);
    if (session->descriptor_limit > 0) {
      // Only the standard three, as a shell gives them; ctest leaves more.
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      struct rlimit limit = {static_cast<rlim_t>(session->descriptor_limit),
                             static_cast<rlim_t>(session->descriptor_limit)};
      if (setrlimit(RLIMIT_NOFILE, &limit) < 0) _exit(125);
    }
    if (session->as_nobody && getuid() == 0 &&
        (setgroups(0, nullptr) < 0 || setgid(65534) < 0 || setuid(65534) < 0)) {
      _exit(125);
    }
  }
  bool undo = session != nullptr && session->undo;
  std::vector<char*> argv;
  if (session != nullptr) {
    for (const std::string& a : session->run_under)
      argv.push_back(const_cast<char*>(a.c_str()));
  }
  if (argv.empty()) {
    argv.push_back(const_cast<char*>(undo ? "y2kundo" : "y2kpatch"));
  }
  const char* path = argv.size() > 1 ? argv[0] : program;
  if (argv.size() > 1) argv.push_back(const_cast<char*>(program));
  argv.push_back(nullptr);
  execve(path, argv.data(), env.data());
  _exit(127);
}

void record_status(int status, int& exit_status, int* signal_number) {
  if (WIFEXITED(status)) exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status) && signal_number) *signal_number = WTERMSIG(status);
}

}  // namespace

Outcome run(const Session& session) {
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) < 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  struct winsize size = {25, 80, 0, 0};
  ioctl(slave, TIOCSWINSZ, &size);
  termios before;
  tcgetattr(slave, &before);
  int output[2];
  if (pipe(output) < 0) throw std::runtime_error("no pipe");
  write_all(master, session.typed_ahead);

  ReachableProgram reachable(session.undo, session.as_nobody && getuid() == 0);
  pid_t child = fork();
  if (child == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(master);
    close(output[0]);
    close(output[1]);
    close(slave);
    exec_program(session.folder, session.environment, &session,
                 reachable.path());
  }
  close(output[1]);
  if (session.output_reader_gone) {
    close(output[0]);
    output[0] = -1;
  }

  Outcome outcome;
  bool answered = session.typed.empty() && session.signal == 0;
  auto now = [] { return std::chrono::steady_clock::now(); };
  auto deadline = now() + time_limit;
  auto look_at = deadline;
  bool looked = session.look_after_typing_ms == 0;
  bool done_meanwhile = !session.meanwhile;
  int status = 0;
  for (;;) {
    outcome.screen += drain(master, 20);
    if (!done_meanwhile && session.meanwhile_when()) {
      session.meanwhile();
      done_meanwhile = true;
    }
    if (!answered &&
        outcome.screen.find(screens::prompt) != std::string::npos) {
      if (session.signal != 0) kill(child, session.signal);
      write_all(master, session.typed);
      answered = true;
      look_at = now() + std::chrono::milliseconds(session.look_after_typing_ms);
    }
    if (!looked && now() >= look_at) {
      outcome.screen_at_look = outcome.screen;
      looked = true;
    }
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
  }
  outcome.screen += drain(master, 20);
  if (output[0] >= 0) {
    outcome.standard_output = drain(output[0], 0);
    close(output[0]);
  }
  record_status(status, outcome.exit_status, &outcome.signal);

  termios after;
  tcgetattr(slave, &after);
  outcome.settings_restored = same_settings(before, after);
  // Non-canonical, so that a partial line counts too.
  cfmakeraw(&after);
  after.c_cc[VMIN] = 0;
  after.c_cc[VTIME] = 0;
  tcsetattr(slave, TCSANOW, &after);
  outcome.left_in_input = drain(slave, 0);
  close(slave);
  close(master);
  return outcome;
}

const char* program(bool undo) {
  const char* chosen = std::getenv(undo ? "Y2K_UNDO_PROGRAM" : "Y2K_PROGRAM");
  if (chosen != nullptr) return chosen;
  return undo ? Y2KUNDO : Y2KPATCH;
}

std::vector<std::string> with_fault(const std::string& fault) {
  return {"LANG=C.UTF-8", "TERM=xterm", "LD_PRELOAD=" FAULT_SHIM,
          "Y2K_FAULT=" + fault};
}

// Searches PATH itself, as exec_program needs a full path. strace counts the delay in
// microseconds, so 300 ms becomes delay_enter=300000.
std::vector<std::string> traced(const std::string& syscalls, int ms,
                                const std::string& trace) {
  std::string strace;
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  // For "/usr/bin:/bin" the pieces start at 0 and 9; the next start, 14, is past the length of 13
  // and ends the search.
  for (std::size_t at = 0; at <= folders.size() && strace.empty();) {
    std::size_t end = std::min(folders.find(':', at), folders.size());
    std::string candidate = folders.substr(at, end - at) + "/strace";
    if (access(candidate.c_str(), X_OK) == 0) strace = candidate;
    at = end + 1;
  }
  // As run_under, an empty list starts the program untraced, so a caller has to check for it.
  if (strace.empty()) return {};
  // Quiet, so that nothing of strace's own reaches the terminal, and the
  // trace empty until the call; -P with the name as the program gives it,
  // which strace matches as it stands.
  return {strace,
          "-f",
          "--seccomp-bpf",
          "--quiet=all",
          "-e",
          "signal=none",
          "-o",
          trace,
          "-P",
          "velk1.exe",
          "-e",
          "trace=" + syscalls,
          "-e",
          "inject=" + syscalls + ":delay_enter=" + std::to_string(ms * 1000)};
}

// Opens the file anew at each call; a missing or empty one gives false. The path is captured by
// value, so the function may outlive the argument.
std::function<bool()> holding(const std::string& path) {
  return [path] {
    std::ifstream trace(path);
    return trace.peek() != std::ifstream::traits_type::eof();
  };
}

Detached run_without_terminal(const std::string& folder, bool undo,
                              const std::vector<Redirect>& redirects) {
  int output[2], errors[2];
  if (pipe(output) < 0 || pipe(errors) < 0) throw std::runtime_error("no pipe");
  pid_t child = fork();
  if (child == 0) {
    setsid();  // leaves no controlling terminal
    int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    Session session{.folder = folder, .undo = undo, .redirects = redirects};
    exec_program(folder, {"LANG=C.UTF-8"}, &session, program(undo));
  }
  close(output[1]);
  close(errors[1]);
  Detached outcome;
  int status = 0;
  waitpid(child, &status, 0);
  outcome.standard_output = drain(output[0], 0);
  outcome.standard_error = drain(errors[0], 0);
  close(output[0]);
  close(errors[0]);
  record_status(status, outcome.exit_status, nullptr);
  return outcome;
}

}  // namespace pty
