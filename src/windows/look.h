// What the presence test found: the file's attributes, which the open
// checks before the file system is asked, and the files of the folder whose
// name is the target's in any case (a folder that tells case apart, wine's
// on Linux or one marked case-sensitive, may hold more than one), each
// with its links.
#pragma once

#include <windows.h>

namespace y2k::platform {

struct Look {
  static constexpr int listed = 4;
  DWORD attributes;
  int count = 0;
  char names[listed][MAX_PATH];  // the first few in byte order
  DWORD links = 1;               // names[0]'s, as the file system counts them
};

}  // namespace y2k::platform
