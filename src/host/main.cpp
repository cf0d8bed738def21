// y2kpatch for POSIX terminals: the dialogue on the controlling terminal,
// the target in the current directory.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "../core/program.h"
#include "charset.h"
#include "terminal.h"

int main() {
  std::setlocale(LC_ALL, "");
  if (!y2k::host::terminal_start()) {
    int why = errno;
    y2k::host::terminal_restore();
    std::fprintf(stderr,
                 "y2kpatch: needs a terminal to ask before patching: %s\n",
                 std::strerror(why));
    return 1;
  }
  y2k::host::charset_start();
  int status = y2k::run();
  y2k::host::terminal_restore();
  return status;
}
