// The fake's presence test numbers each look, so that its open can tell
// that it was handed the one just made.
#pragma once

namespace y2k::platform {

struct Look {
  int number = 0;
};

}  // namespace y2k::platform
