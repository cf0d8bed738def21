// What find-first found: its record in the DTA, whose attribute byte the
// open checks before DOS is asked.
#pragma once

namespace y2k::platform {

struct Look {
  char dta[0x2B];
};

}  // namespace y2k::platform
