// y2kpatch.exe for the Windows console: the dialogue on the console, the
// target in the current folder.
#include "program.h"

int main() {
  return y2k::windows::run_on_console(
      y2k::main_routine,
      "y2kpatch: needs a console to ask before patching\r\n");
}
