// What the presence test found in the folder, for the open that follows:
// the regular files whose name is the target's in any case, as DOS finds
// it (folders copied from DOS hold it in any). Of two, which one VELK
// itself opens cannot be known.
#pragma once

#include <limits.h>
#include <sys/stat.h>

namespace y2k::platform {

// A name as it stands in a folder, terminator included.
using Name = char[NAME_MAX + 1];

struct Look {
  static constexpr int listed = 4;
  int count = 0;
  Name names[listed];  // the first few in byte order
  struct stat status;  // names[0]'s
};

}  // namespace y2k::platform
