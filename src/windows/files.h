// What the rest of the Windows program needs to know of the target.
#pragma once

namespace y2k::windows {

// Whether standard output is one of the files the run has matched by name
// (every spelling in the folder) or opened, as with
// "y2kpatch >> velk1.exe"; false before the first look.
bool output_is_target();

}  // namespace y2k::windows
