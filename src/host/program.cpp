#include "program.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "charset.h"
#include "screen.h"
#include "signals.h"
#include "terminal.h"

namespace y2k::host {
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

int run_on_terminal(Routine routine, const char* why) {
  if (!open_missing_standard_descriptors()) {
    fprintf(stderr, "%s: cannot open /dev/null: %s\n", program_name,
            strerror(errno));
    return 1;
  }
  signals_start();
  if (!terminal_start()) {
    int cause = errno;
    terminal_restore();
    fprintf(stderr, "%s: needs a terminal %s: %s\n", program_name, why,
            strerror(cause));
    signals_end();
    return 1;
  }
  charset_start();
  int status = run(routine);
  screen_flush();
  terminal_restore();
  signals_end();
  return status;
}

}  // namespace y2k::host
