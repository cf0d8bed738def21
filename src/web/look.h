// The page's script keeps what its look found (the file's handle in the
// picked folder, or the chosen file) and opens that: there is nothing
// more for the program to hand on.
#pragma once

namespace y2k::platform {

struct Look {};

}  // namespace y2k::platform
