// The one change the programs make to the target: the two bytes of the
// site, written together and committed, with the old ones put back the same
// way if that fails.
#pragma once

#include <stdint.h>

#include "errors.h"
#include "target.h"

namespace y2k {

// Changes the site of the target open on channel from `from` to `to`,
// while nothing from outside can end the run. Returns error::none once `to`
// is on the disk, with the file's length after it in length: another
// process may have cut the file short (or lengthened it) while the write
// waited, and then it is no release any more, whatever its site holds. On
// an error, `from` has been put back (if that fails too, nothing more can
// be done, and the error returned is the first one).
Error change_site(int channel, const target::Pair& to, const target::Pair& from,
                  uint32_t& length);

}  // namespace y2k
