// y2kpatch for POSIX terminals: the dialogue on the controlling terminal,
// the target in the current directory.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "../core/program.h"
#include "charset.h"
#include "program_name.h"
#include "screen.h"
#include "signals.h"
#include "terminal.h"

namespace y2k::host {

const char program_name[] = "y2kpatch";

}  // namespace y2k::host

namespace {

// A standard descriptor closed at start would be taken by the terminal or
// the target, and the report on standard output would land in the target.
bool open_missing_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number, which is fd, since those below are open.
    if (open("/dev/null", O_RDWR) != fd) return false;
  }
  return true;
}

}  // namespace

int main() {
  if (!open_missing_standard_descriptors()) {
    fprintf(stderr, "y2kpatch: cannot open /dev/null: %s\n", strerror(errno));
    return 1;
  }
  y2k::host::signals_start();
  if (!y2k::host::terminal_start()) {
    int why = errno;
    y2k::host::terminal_restore();
    fprintf(stderr, "y2kpatch: needs a terminal to ask before patching: %s\n",
            strerror(why));
    y2k::host::signals_end();
    return 1;
  }
  y2k::host::charset_start();
  int status = y2k::run();
  y2k::host::screen_flush();
  y2k::host::terminal_restore();
  y2k::host::signals_end();
  return status;
}
