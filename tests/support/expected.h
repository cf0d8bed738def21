// What the screen must show, written out byte for byte in code page 437.
#pragma once

#include <stddef.h>

#include <cstdio>
#include <string>

#include "fixture.h"

namespace expected {

// Both programs' question ends with it.
inline const std::string prompt = "Ja/Nein: ";

inline const std::string dialogue =
    "<clear>"
    "Y2K-Patch f\x81r VELK 1.63c - V1.00beta by RXW417 <04.01.2000 22:00>\r\n"
    "Dieses Patch-Programm stammt NICHT vom Programmautor von VELK\r\n"
    "Beschwerden also bitte an _MICH_ und nicht an den Velk-Programmierer "
    ";)\r\n"
    "ACHTUNG! DIESES PROGRAMM VER\x8E"
    "NDERT DIE VELK1.EXE !!\r\n"
    "BITTE!!!!!!!!!!! unbedingt die beiliegende Dokumentation LESEN!\r\n"
    "UNDZWAR VOR! dem Programmaufruf !!\r\n"
    "\r\n"
    "Hast Du die Dokumentation gelesen und m\x94"
    "chtest den Patch ausf\x81hren?\r\n" +
    prompt;

inline const std::string declined = "Nein.\r\n\aOk... \r\n";
inline const std::string confirmed = "Ja\r\n";

inline const std::string already_patched =
    "Da ist wohl schon ein Y2K-Patch drin .. ?? Hmmmmm....\r\n"
    "Patch nicht ausgef\x81hrt!\r\n"
    "Patch-Programm beendet.\r\n";
inline const std::string patching =
    "VELK1.EXE ohne Y2K-Patch .. wird ge\x84ndert...\r\n";
inline const std::string patched = "Y2K-Patch erfolgreich ausgef\x81hrt.\r\n";
inline const std::string wrong_version =
    "Da stimmt was nicht! Falsche Velk-Version! Siehe "
    "Patch-Dokumentation.\r\n";

// y2kundo: its title and hint, what it found, its question and its
// outcome.
namespace undo {

inline const std::string heading =
    "<clear>"
    "R\x81"
    "cknahme des Y2K-Patches f\x81r VELK 1.63c\r\n"
    "Hast Du eine Sicherungskopie der VELK1.EXE, spiele besser diese "
    "zur\x81"
    "ck.\r\n"
    "\r\n";
inline const std::string no_target =
    "Keine VELK1.EXE in diesem Verzeichnis.\r\n";
inline const std::string not_patched =
    "In der VELK1.EXE ist kein Y2K-Patch.\r\n";
inline const std::string patched = "In der VELK1.EXE ist der Y2K-Patch.\r\n";
inline const std::string half_patched =
    "In der VELK1.EXE ist ein halb ausgef\x81hrter Y2K-Patch.\r\n";
inline const std::string question =
    "M\x94"
    "chtest Du ihn r\x81"
    "ckg\x84ngig machen?\r\n" +
    prompt;
inline const std::string undone =
    "Y2K-Patch r\x81"
    "ckg\x84ngig gemacht.\r\n";

}  // namespace undo

// The exit statuses a run can end with beside 0: a run-time error's number
// in a byte, and DOS's own for a program it has no room for.
namespace status {

inline constexpr int cannot_open = 232;  // -24
inline constexpr int io_error = 243;     // -13: a read, write or sync failed
inline constexpr int disk_full = 228;    // -28
inline constexpr int past_end = 90;      // no byte at that record
inline constexpr int out_of_memory = 255;

}  // namespace status

// The run-time error report for an exit status, as standard output
// carries it: "TRELLMOOR Runtime Error ", sign, three digits, NUL.
inline std::string report(int status) {
  int error = status > 127 ? status - 256 : status;
  char text[48];
  std::snprintf(text, sizeof text, "TRELLMOOR Runtime Error %c%03d",
                error < 0 ? '-' : ' ', error < 0 ? -error : error);
  return std::string(text) + '\0';
}

using fixture::site;
using fixture::supported_length;
using fixture::target;

}  // namespace expected
