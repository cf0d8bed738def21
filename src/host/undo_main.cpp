// y2kundo for POSIX terminals: the way back from the patch, asked on the
// controlling terminal, for the target in the current directory.
#include "program.h"

const char y2k::host::program_name[] = "y2kundo";

int main() {
  return y2k::host::run_on_terminal(y2k::undo_routine,
                                    "to ask before undoing the patch");
}
