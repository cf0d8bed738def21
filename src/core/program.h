// The program's own logic: the dialogue, the patch and the run-time error
// report. The platform runs its start sequence, calls run(), then its end
// sequence, and ends the process with the status run() returned.
#pragma once

#include <stddef.h>

#include "errors.h"

namespace y2k {

// Returns the exit status: 0 after a normal end, else the error number
// modulo 256.
int run();

// The main routine; returns error::none or the error that ended the run.
Error main_routine();

// Checks the target and patches it; returns like main_routine().
Error patchit();

// "TRELLMOOR Runtime Error " with sign, three digits and a NUL; returns the
// length, NUL included.
inline constexpr size_t runtime_error_report_size = 29;
size_t format_runtime_error_report(Error error,
                                   char (&report)[runtime_error_report_size]);

}  // namespace y2k
