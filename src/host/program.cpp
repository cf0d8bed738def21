#include "program.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "../core/target.h"
#include "charset.h"
#include "files.h"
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

// A line on standard error before the run, kept out of the target as every
// later one is (as with "2>> velk1.exe" under cron): the folder is looked
// at first.
void say_before_the_run(const char* what, int cause) {
  look_at_the_target_names(target::name);
  if (stream_is_target(STDERR_FILENO)) return;
  fprintf(stderr, "%s: %s: %s\n", program_name, what, strerror(cause));
}

}  // namespace

int run_on_terminal(Routine routine, const char* why) {
  if (!open_missing_standard_descriptors()) {
    say_before_the_run("cannot open /dev/null", errno);
    return 1;
  }
  signals_start();
  if (!terminal_start()) {
    int cause = errno;
    terminal_restore();
    char what[80];
    snprintf(what, sizeof what, "needs a terminal %s", why);
    say_before_the_run(what, cause);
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
