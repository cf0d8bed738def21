// Y2KPATCH.COM: the patch for VELK 1.63c, on MS-DOS 2.0 and later.
#include "program.h"
#include "start.h"

extern "C" void program_main() {
  dos::run_program(y2k::main_routine);
}
