// y2kpatch.exe for the Windows console: the dialogue on the console, the
// target in the current folder.
#include "program.h"

const char y2k::windows::program_name[] = "y2kpatch";

int main() {
  return y2k::windows::run_on_console(y2k::main_routine,
                                      "to ask before patching");
}
