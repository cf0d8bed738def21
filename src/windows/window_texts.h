// What the Windows programs say beyond the core's texts, in code page 437
// as those are.
#pragma once

#include "../core/text.h"

namespace y2k::windows {

// "Drücke eine Taste, um das Fenster zu schließen.": below the outcome in
// a console window of the program's own.
inline constexpr char closing_hint[] =
    "Dr\x81"
    "cke eine Taste, um das Fenster zu schlie\xe1"
    "en.";
static_assert(all_fit({closing_hint}));

}  // namespace y2k::windows
