// Y2KUNDO.COM: the way back from the patch, on MS-DOS 2.0 and later.
#include "program.h"
#include "start.h"

extern "C" void program_main() {
  dos::run_program(y2k::undo_routine);
}
