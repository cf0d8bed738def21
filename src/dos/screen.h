// The PC text screen, written directly in video memory.
#pragma once

namespace dos {

// Chooses the video memory by the adapter: monochrome or colour.
void screen_start();

}  // namespace dos
