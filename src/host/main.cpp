// y2kpatch for POSIX terminals: the dialogue on the controlling terminal,
// the target in the current directory.
#include "program.h"

const char y2k::host::program_name[] = "y2kpatch";

int main() {
  return y2k::host::run_on_terminal(y2k::main_routine,
                                    "to ask before patching");
}
