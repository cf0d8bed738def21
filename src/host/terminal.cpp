#include "terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "write_all.h"

namespace y2k::host {
namespace {

int tty = -1;
struct termios saved;
// Raw mode, reads waiting for a byte as long as it takes, or for a tenth of
// a second at most; raw_settings is the one in force, which a handler puts
// back after a stop.
struct termios raw_waiting, raw_timed;
const struct termios* volatile raw_settings = &raw_waiting;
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

  raw_waiting = saved;
  raw_waiting.c_iflag &=
      ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw_waiting.c_oflag &= ~OPOST;  // the program writes CR LF itself
  raw_waiting.c_cflag |= CS8;
  raw_waiting.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw_waiting.c_cc[VMIN] = 1;
  raw_waiting.c_cc[VTIME] = 0;
  raw_timed = raw_waiting;
  raw_timed.c_cc[VMIN] = 0;
  raw_timed.c_cc[VTIME] = 1;

  raw_wanted = 1;
  if (tcsetattr(tty, TCSANOW, raw_settings) < 0) {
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
  apply(*raw_settings);
  raw_applied = 1;
}

void terminal_write(const char* bytes, size_t length) {
  write_all(tty, bytes, length);
}

// The terminal's own timer rather than select() or poll(): select() cannot
// take a descriptor above 1023, which a parent with many open ones leaves
// us, and poll() does not work on terminals on macOS.
int terminal_read_byte(Wait wait) {
  const struct termios* wanted =
      wait == Wait::for_ever ? &raw_waiting : &raw_timed;
  if (wanted != raw_settings) {
    raw_settings = wanted;
    if (raw_applied) apply(*wanted);
  }
  for (;;) {
    unsigned char byte;
    ssize_t got = read(tty, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1 ? byte : -1;
  }
}

}  // namespace y2k::host
