// The start and end sequences of both programs around their routine.
#include "program.h"

#include "dos.h"
#include "interrupt.h"
#include "screen.h"
#include "start.h"

namespace {

// The vectors the run takes over, and what they held before it.
struct Hook {
  uint8_t vector;
  void (*handler)();
  dos::FarPointer before;
};

Hook hooks[] = {
    {0x1B, ctrl_break_handler, {}},      // Ctrl-Break
    {0x23, ctrl_c_handler, {}},          // Ctrl-C
    {0x24, critical_error_handler, {}},  // critical disk error
};

}  // namespace

namespace dos {

void run_program(y2k::Routine routine) {
  keep_own_memory_only();
  if (dos::version() < 0x0300) critical_error_answer = answer_ignore;
  uint8_t ctrl_break = dos::exchange_ctrl_break(0);
  for (Hook& hook : hooks) {
    hook.before = dos::get_vector(hook.vector);
    dos::set_vector(hook.vector, hook.handler);
  }
  dos::screen_start();

  int status = y2k::run(routine);

  dos::exchange_ctrl_break(ctrl_break);
  for (Hook& hook : hooks) dos::set_vector(hook.vector, hook.before);
  dos::exit(static_cast<uint8_t>(status));
}

}  // namespace dos

namespace y2k::platform {

// Ctrl-C and Ctrl-Break never end the run (INT 23h, INT 1Bh), so there is
// nothing to hold back.
void hold_interruptions() {}
void release_interruptions() {}

}  // namespace y2k::platform
