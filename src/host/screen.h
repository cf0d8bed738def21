// What the dialogue shows is collected and written to the terminal whole:
// before the program waits for the key, before the report, and at the end.
#pragma once

namespace y2k::host {

// Writes what is collected. It only calls write(), so a handler that ends
// the process may call it for what the run had still to show.
void screen_flush();

}  // namespace y2k::host
