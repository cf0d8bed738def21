#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "write_all.h"

namespace y2k::host {
namespace {

int tty = -1;
struct termios saved;
volatile sig_atomic_t raw = 0;

void restore_and_die(int signal_number) {
  if (raw) tcsetattr(tty, TCSANOW, &saved);
  raw = 0;
  // The handler was reset on entry, so this ends the process as the
  // signal would have.
  raise(signal_number);
}

void restore_on_signals() {
  struct sigaction action {};
  action.sa_handler = restore_and_die;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  const int fatal[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
  for (int signal_number : fatal) sigaction(signal_number, &action, nullptr);
}

}  // namespace

bool terminal_start() {
  tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  if (tcgetattr(tty, &saved) < 0) return false;

  struct termios settings = saved;
  settings.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  settings.c_oflag &= ~OPOST;  // the program writes CR LF itself
  settings.c_cflag |= CS8;
  settings.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;

  restore_on_signals();
  // TCSANOW, not TCSAFLUSH: a key typed ahead is the answer.
  if (tcsetattr(tty, TCSANOW, &settings) < 0) return false;
  raw = 1;
  return true;
}

void terminal_restore() {
  if (raw) tcsetattr(tty, TCSANOW, &saved);
  raw = 0;
}

void terminal_write(const char* bytes, std::size_t length) {
  write_all(tty, bytes, length);
}

int terminal_read_byte(int timeout_ms) {
  struct pollfd ready = {tty, POLLIN, 0};
  for (;;) {
    int n = poll(&ready, 1, timeout_ms);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    unsigned char byte;
    ssize_t got = read(tty, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1 ? byte : -1;
  }
}

}  // namespace y2k::host
