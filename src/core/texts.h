// Every text the program shows, byte for byte, in code page 437:
// ü = 0x81, ä = 0x84, Ä = 0x8E, ö = 0x94. Each umlaut escape is closed by
// splitting the literal, so that a following hex letter is not swallowed.
#pragma once

#include "text.h"

namespace y2k::texts {

inline constexpr Text title = text(
    "Y2K-Patch f\x81"
    "r VELK 1.63c - V1.00beta by RXW417 <04.01.2000 22:00>");
inline constexpr Text not_by_author =
    text("Dieses Patch-Programm stammt NICHT vom Programmautor von VELK");
inline constexpr Text complaints = text(
    "Beschwerden also bitte an _MICH_ und nicht an den Velk-Programmierer ;)");
inline constexpr Text warning = text(
    "ACHTUNG! DIESES PROGRAMM VER\x8E"
    "NDERT DIE VELK1.EXE !!");
inline constexpr Text read_docs =
    text("BITTE!!!!!!!!!!! unbedingt die beiliegende Dokumentation LESEN!");
inline constexpr Text read_first = text("UNDZWAR VOR! dem Programmaufruf !!");
inline constexpr Text question = text(
    "Hast Du die Dokumentation gelesen und m\x94"
    "chtest den Patch ausf\x81"
    "hren?");
inline constexpr Text prompt = text("Ja/Nein: ");
inline constexpr Text yes = text("Ja");
inline constexpr Text no = text("Nein.");
inline constexpr Text ok = text("Ok... ");

inline constexpr Text already_patched =
    text("Da ist wohl schon ein Y2K-Patch drin .. ?? Hmmmmm....");
inline constexpr Text not_applied = text(
    "Patch nicht ausgef\x81"
    "hrt!");
inline constexpr Text program_ended = text("Patch-Programm beendet.");
inline constexpr Text patching = text(
    "VELK1.EXE ohne Y2K-Patch .. wird ge\x84"
    "ndert...");
inline constexpr Text patched = text(
    "Y2K-Patch erfolgreich ausgef\x81"
    "hrt.");
inline constexpr Text wrong_version = text(
    "Da stimmt was nicht! Falsche Velk-Version! Siehe Patch-Dokumentation.");

inline constexpr char runtime_error_prefix[] = "TRELLMOOR Runtime Error ";

// A slip in transcription shows up here as a length that no longer fits.
static_assert(title.length == 65 && not_by_author.length == 61 &&
              complaints.length == 71 && warning.length == 51 &&
              read_docs.length == 63 && read_first.length == 34 &&
              question.length == 67 && prompt.length == 9 && ok.length == 6);
static_assert(already_patched.length == 53 && not_applied.length == 23 &&
              program_ended.length == 23 && patching.length == 44 &&
              patched.length == 33 && wrong_version.length == 69);

}  // namespace y2k::texts
