// Stopped and continued under a job-control shell, as a user at bash would:
// the shell gets its own modes back during the stop, and after fg one key
// without Enter answers.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "pty_run.h"
#include "scratch.h"
#include "screens.h"

namespace {

using Clock = std::chrono::steady_clock;

// An interactive bash on a pseudo-terminal of its own.
class Shell {
 public:
  explicit Shell(const std::string& folder) {
    struct winsize size = {25, 80, 0, 0};
    shell_ = forkpty(&master_, nullptr, nullptr, &size);
    if (shell_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      const char* env[] = {"LANG=C.UTF-8", "TERM=xterm", "PS1=$ ",
                           "PATH=/usr/bin:/bin", nullptr};
      execle("/bin/bash", "bash", "--norc", "--noprofile", "-i", nullptr, env);
      _exit(127);
    }
  }
  ~Shell() {
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
    close(master_);
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  // Reads what the terminal shows until done() holds, for at most 10 s.
  bool wait_until(const std::function<bool()>& done) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      struct pollfd ready = {master_, POLLIN, 0};
      if (poll(&ready, 1, 10) > 0) {
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) screen_.append(buffer, n);
      }
    }
    return true;
  }

  // Waits for text after what an earlier wait found.
  bool wait_for(const std::string& text) {
    std::size_t at = npos;
    if (!wait_until([&] { return (at = screen_.find(text, seen_)) != npos; }))
      return false;
    seen_ = at + text.size();
    return true;
  }

  // The job in the terminal's foreground, and whether it is in raw mode:
  // readline leaves signal keys on while it edits, the patcher does not.
  pid_t foreground() const { return tcgetpgrp(master_); }
  bool raw() const {
    termios settings;
    return tcgetattr(master_, &settings) == 0 &&
           (settings.c_lflag & (ISIG | ICANON | ECHO)) == 0;
  }

 private:
  static constexpr std::size_t npos = std::string::npos;
  int master_ = -1;
  pid_t shell_ = -1;
  std::string screen_;
  std::size_t seen_ = 0;
};

TEST(JobControl, AfterStopAndFgOneKeyAnswers) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), screens::target("19"));
  Shell shell(folder.path());
  ASSERT_TRUE(shell.wait_for("$ "));

  shell.type(std::string(pty::program()) + "\r");
  ASSERT_TRUE(shell.wait_for(screens::prompt));
  ASSERT_TRUE(shell.wait_until([&] { return shell.raw(); }));
  kill(-shell.foreground(), SIGTSTP);
  ASSERT_TRUE(shell.wait_for("Stopped"));
  ASSERT_TRUE(shell.wait_for("$ "));
  shell.type("fg\r");

  EXPECT_TRUE(shell.wait_until([&] { return shell.raw(); }))
      << "raw mode did not come back";
  shell.type("j");
  EXPECT_TRUE(shell.wait_for("Y2K-Patch erfolgreich"));
  EXPECT_TRUE(shell.wait_for("$ "));
  EXPECT_EQ(scratch::read_file(folder.file("velk1.exe")),
            screens::target("20"));
}

}  // namespace
