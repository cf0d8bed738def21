// What the DOS programs say before their core runs. A macro, as startup.S
// takes it too.
#pragma once

// On an 8086 or 286, from code that runs on any PC.
#define Y2K_NEEDS_A_386 "Dieses Programm braucht mindestens einen 386er."
