// The one key of the dialogue, from the BIOS: whatever is in its buffer,
// typed before the program started or not, is taken as it is.
#include "../core/platform.h"
#include "bios.h"

namespace y2k::platform {

unsigned char read_key() {
  return static_cast<unsigned char>(bios::read_key() & 0xFF);
}

}  // namespace y2k::platform
