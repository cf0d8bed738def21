// What the Windows programs say beyond the core's texts, in code page 437
// as those are.
#pragma once

namespace y2k::windows {

// "Drücke eine Taste, um das Fenster zu schließen.": below the outcome in
// a console window of the program's own.
inline constexpr char closing_hint[] =
    "Dr\x81"
    "cke eine Taste, um das Fenster zu schlie\xe1"
    "en.";

}  // namespace y2k::windows
