// Y2KPATCH.COM: the start and end sequences around the program's logic.
#include "../core/program.h"
#include "dos.h"
#include "interrupt.h"
#include "screen.h"
#include "start.h"

extern "C" void program_main() {
  dos::keep_own_memory_only();
  uint8_t ctrl_break = dos::exchange_ctrl_break(0);
  dos::FarPointer old_ctrl_break_handler = dos::get_vector(0x1B);
  dos::FarPointer old_ctrl_c_handler = dos::get_vector(0x23);
  dos::FarPointer old_critical_error_handler = dos::get_vector(0x24);
  dos::set_vector(0x1B, ctrl_break_handler);
  dos::set_vector(0x23, ctrl_c_handler);
  dos::set_vector(0x24, critical_error_handler);
  dos::screen_start();

  int status = y2k::run();

  dos::exchange_ctrl_break(ctrl_break);
  dos::set_vector(0x1B, old_ctrl_break_handler);
  dos::set_vector(0x23, old_ctrl_c_handler);
  dos::set_vector(0x24, old_critical_error_handler);
  dos::exit(static_cast<uint8_t>(status));
}

namespace y2k::platform {

// Ctrl-C and Ctrl-Break never end the run (INT 23h, INT 1Bh), so there is
// nothing to hold back.
void hold_interruptions() {}
void release_interruptions() {}

}  // namespace y2k::platform
