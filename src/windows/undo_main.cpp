// y2kundo.exe for the Windows console: the way back from the patch, asked
// on the console, for the target in the current folder.
#include "program.h"

int main() {
  return y2k::windows::run_on_console(
      y2k::undo_routine,
      "y2kundo: needs a console to ask before undoing the patch\r\n");
}
