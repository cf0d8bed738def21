// An imitation of an older DOS with a failing disk, for the program RUNNER
// runs: it hooks INT 21h for the run and answers as a DOS of the chosen
// version would, where DOSBox cannot (it writes through at once and never
// raises INT 24h).
//   30h        answers the chosen version;
//   68h        below 3.30 an unknown function (AL 0, nothing else);
//   40h        the target's bytes are held until a flush;
//   3Eh, 68h   a flush: closing the target or a duplicate of it, or a
//              commit from 3.30 on; only a flush that succeeds puts the
//              held bytes into the real file;
//   3Fh, 40h, a flush
//              each can meet a critical error: the program's INT 24h
//              routine is called as DOS calls it, and its answer is acted
//              on as that version would.
#pragma once

#include <stdint.h>

namespace imitation {

enum class Fault : uint8_t { none, read, write, flush };

// Hooks INT 21h with the imitation of DOS version (major in the high byte)
// whose disk meets the fault.
void start(uint16_t version, Fault fault);
// Puts DOS's own INT 21h back.
void end();
// Whether the program was ended by an Abort answer.
bool aborted();

}  // namespace imitation
