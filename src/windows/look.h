// What the presence test found: the file's attributes, which the open
// checks before the file system is asked.
#pragma once

#include <windows.h>

namespace y2k::platform {

struct Look {
  DWORD attributes;
};

}  // namespace y2k::platform
