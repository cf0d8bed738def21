// The one key of the dialogue, as the page took it: its character in code
// page 437, 0 for a key without one there.
#include "../core/platform.h"
#include "charset.h"
#include "page.h"

namespace y2k::platform {

unsigned char read_key() {
  return web::to_cp437(y2k_web_read_key());
}

}  // namespace y2k::platform
