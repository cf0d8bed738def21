// What the rest of the host needs to know of the target.
#pragma once

namespace y2k::host {

// Whether standard output or standard error (fd) is one of the files the
// run has matched by name (every spelling the look found) or opened, as with
// "1<> velk1.exe" or "2>> VELK1.EXE"; false before the first look.
bool stream_is_target(int fd);

// A look at the files of the target's name for that alone, where a line
// goes to standard error before the run has looked.
void look_at_the_target_names(const char* name);

}  // namespace y2k::host
