// Every text y2kundo shows beyond y2kpatch's own (texts.h), byte for byte,
// in code page 437: ü = 0x81, ä = 0x84, ö = 0x94. Each umlaut escape is
// closed by splitting the literal.
#pragma once

#include "texts.h"

namespace y2k::undo_texts {

inline constexpr char title[] =
    "R\x81"
    "cknahme des Y2K-Patches f\x81"
    "r VELK 1.63c";
inline constexpr char backup_first[] =
    "Hast Du eine Sicherungskopie der VELK1.EXE, spiele besser diese zur\x81"
    "ck.";
inline constexpr char no_target[] = "Keine VELK1.EXE in diesem Verzeichnis.";
inline constexpr char not_patched[] = "In der VELK1.EXE ist kein Y2K-Patch.";
inline constexpr char patched[] = "In der VELK1.EXE ist der Y2K-Patch.";
inline constexpr char half_patched[] =
    "In der VELK1.EXE ist ein halb ausgef\x81"
    "hrter Y2K-Patch.";
inline constexpr char question[] =
    "M\x94"
    "chtest Du ihn r\x81"
    "ckg\x84"
    "ngig machen?";
inline constexpr char undone[] =
    "Y2K-Patch r\x81"
    "ckg\x84"
    "ngig gemacht.";

using texts::length;
static_assert(length(title) == 40 && length(backup_first) == 71 &&
              length(no_target) == 38 && length(not_patched) == 36 &&
              length(patched) == 35 && length(half_patched) == 53 &&
              length(question) == 34 && length(undone) == 29);
static_assert(all_fit({title, backup_first, no_target, not_patched, patched,
                       half_patched, question, undone}));

}  // namespace y2k::undo_texts
