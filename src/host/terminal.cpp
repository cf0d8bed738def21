#include "terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include "write_all.h"

namespace y2k::host {
namespace {

int tty = -1;
struct termios saved;
struct termios raw_settings;
// Set while the program wants raw mode; raw_applied while it is in force.
// Both are read by signal handlers.
volatile sig_atomic_t raw_wanted = 0;
volatile sig_atomic_t raw_applied = 0;

// A background job must not change the settings the shell's job has.
bool in_foreground() {
  return tcgetpgrp(tty) == getpgrp();
}

void apply(const struct termios& settings) {
  int saved_errno = errno;
  // TCSANOW, not TCSAFLUSH: a key typed ahead is the answer.
  tcsetattr(tty, TCSANOW, &settings);
  errno = saved_errno;
}

}  // namespace

bool terminal_start() {
  tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  if (tcgetattr(tty, &saved) < 0) return false;

  raw_settings = saved;
  raw_settings.c_iflag &=
      ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw_settings.c_oflag &= ~OPOST;  // the program writes CR LF itself
  raw_settings.c_cflag |= CS8;
  raw_settings.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw_settings.c_cc[VMIN] = 1;
  raw_settings.c_cc[VTIME] = 0;

  raw_wanted = 1;
  if (tcsetattr(tty, TCSANOW, &raw_settings) < 0) {
    raw_wanted = 0;
    return false;
  }
  raw_applied = 1;
  return true;
}

void terminal_restore() {
  raw_wanted = 0;
  if (raw_applied) apply(saved);
  raw_applied = 0;
}

void terminal_suspend() {
  if (!raw_applied || !in_foreground()) return;
  apply(saved);
  raw_applied = 0;
}

void terminal_resume() {
  if (!raw_wanted || raw_applied || !in_foreground()) return;
  apply(raw_settings);
  raw_applied = 1;
}

void terminal_write(const char* bytes, size_t length) {
  write_all(tty, bytes, length);
}

// select, not poll: poll does not work on terminals on macOS.
int terminal_read_byte(int timeout_ms) {
  for (;;) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(tty, &ready);
    struct timeval wait = {timeout_ms / 1000, timeout_ms % 1000 * 1000};
    int n = select(tty + 1, &ready, nullptr, nullptr,
                   timeout_ms < 0 ? nullptr : &wait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    unsigned char byte;
    ssize_t got = read(tty, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1 ? byte : -1;
  }
}

}  // namespace y2k::host
