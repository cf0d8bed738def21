// y2kundo.exe for the Windows console: the way back from the patch, asked
// on the console, for the target in the current folder.
#include "program.h"

const char y2k::windows::program_name[] = "y2kundo";

int main() {
  return y2k::windows::run_on_console(y2k::undo_routine,
                                      "to ask before undoing the patch");
}
