// What the rest of the host needs to know of the target.
#pragma once

namespace y2k::host {

// Whether standard output is one of the files the run has matched by name
// (every spelling the look found) or opened, as with "1<> velk1.exe";
// false before the first look.
bool output_is_target();

}  // namespace y2k::host
