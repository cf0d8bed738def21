// Signals, so that none leaves the terminal raw: each one that would end the
// process restores the terminal first and then ends it as it would have; a
// stop leaves the terminal as it was found, and raw mode comes back when the
// run continues. A signal ignored at start (nohup) stays ignored.
#pragma once

namespace y2k::host {

// Before the terminal is opened. A report into a pipe whose reader is gone
// is lost, not the end of the run: SIGPIPE is ignored.
void signals_start();

// After the terminal is restored: what was held back takes effect.
void signals_end();

// After a write the file-size limit refused, while signals are held: the
// SIGXFSZ the kernel sent with the refusal goes, so that the refusal ends
// the run as the write error it is.
void discard_pending_file_size_signal();

}  // namespace y2k::host
