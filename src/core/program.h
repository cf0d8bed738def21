// The programs' own logic: the dialogues, the patch, its undo and the
// run-time error report. The platform runs its start sequence, calls run()
// with the program's routine, then its end sequence, and ends the process
// with the status run() returned.
#pragma once

#include "errors.h"

namespace y2k {

// A program's routine; returns error::none or the error that ended the run.
using Routine = Error (*)();

// Returns the exit status: 0 after a normal end, else the error number
// modulo 256, after the run-time error report.
int run(Routine routine);

// y2kpatch's main routine: the dialogue, and patchit() on a yes.
Error main_routine();

// Checks the target and patches it; returns like a routine.
Error patchit();

// y2kundo's routine: looks at the target, and on a yes puts "19" back.
Error undo_routine();

}  // namespace y2k
