// Every text the program shows, byte for byte, in code page 437:
// ü = 0x81, ä = 0x84, Ä = 0x8E, ö = 0x94. Each umlaut escape is closed by
// splitting the literal, so that a following hex letter is not swallowed.
#pragma once

#include <stddef.h>

#include "text.h"

namespace y2k::texts {

inline constexpr char title[] =
    "Y2K-Patch f\x81"
    "r VELK 1.63c - V1.00beta by RXW417 <04.01.2000 22:00>";
inline constexpr char not_by_author[] =
    "Dieses Patch-Programm stammt NICHT vom Programmautor von VELK";
inline constexpr char complaints[] =
    "Beschwerden also bitte an _MICH_ und nicht an den Velk-Programmierer ;)";
inline constexpr char warning[] =
    "ACHTUNG! DIESES PROGRAMM VER\x8E"
    "NDERT DIE VELK1.EXE !!";
inline constexpr char read_docs[] =
    "BITTE!!!!!!!!!!! unbedingt die beiliegende Dokumentation LESEN!";
inline constexpr char read_first[] = "UNDZWAR VOR! dem Programmaufruf !!";
inline constexpr char question[] =
    "Hast Du die Dokumentation gelesen und m\x94"
    "chtest den Patch ausf\x81"
    "hren?";
inline constexpr char prompt[] = "Ja/Nein: ";
inline constexpr char yes[] = "Ja";
inline constexpr char no[] = "Nein.";
inline constexpr char ok[] = "Ok... ";

inline constexpr char already_patched[] =
    "Da ist wohl schon ein Y2K-Patch drin .. ?? Hmmmmm....";
inline constexpr char not_applied[] =
    "Patch nicht ausgef\x81"
    "hrt!";
inline constexpr char program_ended[] = "Patch-Programm beendet.";
inline constexpr char patching[] =
    "VELK1.EXE ohne Y2K-Patch .. wird ge\x84"
    "ndert...";
inline constexpr char patched[] =
    "Y2K-Patch erfolgreich ausgef\x81"
    "hrt.";
inline constexpr char wrong_version[] =
    "Da stimmt was nicht! Falsche Velk-Version! Siehe Patch-Dokumentation.";

inline constexpr char runtime_error_prefix[] = "TRELLMOOR Runtime Error ";

// A slip in transcription shows up here as a length that no longer fits.
template <size_t N>
constexpr size_t length(const char (&)[N]) {
  return N - 1;  // the NUL
}
static_assert(length(title) == 65 && length(not_by_author) == 61 &&
              length(complaints) == 71 && length(warning) == 51 &&
              length(read_docs) == 63 && length(read_first) == 34 &&
              length(question) == 67 && length(prompt) == 9 && length(ok) == 6);
static_assert(length(already_patched) == 53 && length(not_applied) == 23 &&
              length(program_ended) == 23 && length(patching) == 44 &&
              length(patched) == 33 && length(wrong_version) == 69);
static_assert(all_fit({title, not_by_author, complaints, warning, read_docs,
                       read_first, question, prompt, yes, no, ok,
                       already_patched, not_applied, program_ended, patching,
                       patched, wrong_version, runtime_error_prefix}));

}  // namespace y2k::texts
