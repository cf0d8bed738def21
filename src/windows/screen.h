// What the dialogue shows is collected and written to the console whole:
// before the program waits for the key, before the report, and at the end.
#pragma once

namespace y2k::windows {

void screen_flush();

}  // namespace y2k::windows
