// What the rest of the Windows program needs to know of the target.
#pragma once

#include <windows.h>

namespace y2k::windows {

// Whether standard output or standard error (STD_OUTPUT_HANDLE,
// STD_ERROR_HANDLE) is one of the files the run has matched by name (every
// spelling in the folder) or opened, as with "y2kpatch >> velk1.exe" or
// "2>> VELK1.EXE"; false before the first look.
bool stream_is_target(DWORD which);

// A look at the files of the target's name for that alone, where a line
// goes to standard error before the run has looked.
void look_at_the_target_names(const char* name);

}  // namespace y2k::windows
