// Fixed byte strings of the dialogue, in code page 437, each ended by a NUL
// (no text holds one), so that a text costs no more than its bytes.
#pragma once

namespace y2k {

using Text = const char*;

}  // namespace y2k
