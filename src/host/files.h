// What the rest of the host needs to know of the target.
#pragma once

namespace y2k::host {

// Whether the descriptor is the target itself, as with "1<> velk1.exe";
// false before the target has been looked at.
bool is_target(int fd);

}  // namespace y2k::host
