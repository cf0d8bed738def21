// What the rest of the Windows program needs to know of the target.
#pragma once

#include <windows.h>

namespace y2k::windows {

// Whether the handle is a file handle of velk1.exe in the current folder,
// as with "y2kpatch >> velk1.exe".
bool is_target(HANDLE handle);

}  // namespace y2k::windows
