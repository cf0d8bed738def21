// What the terminal must receive, byte for byte, in UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include "fixture.h"

namespace screens {

inline const std::string clear = "\x1b[H\x1b[2J";
inline const std::string dialogue =
    clear +
    "Y2K-Patch für VELK 1.63c - V1.00beta by RXW417 <04.01.2000 22:00>\r\n"
    "Dieses Patch-Programm stammt NICHT vom Programmautor von VELK\r\n"
    "Beschwerden also bitte an _MICH_ und nicht an den Velk-Programmierer "
    ";)\r\n"
    "ACHTUNG! DIESES PROGRAMM VERÄNDERT DIE VELK1.EXE !!\r\n"
    "BITTE!!!!!!!!!!! unbedingt die beiliegende Dokumentation LESEN!\r\n"
    "UNDZWAR VOR! dem Programmaufruf !!\r\n"
    "\r\n"
    "Hast Du die Dokumentation gelesen und möchtest den Patch ausführen?\r\n"
    "Ja/Nein: ";
inline const std::string declined = "Nein.\r\n\aOk... \r\n";
inline const std::string confirmed = "Ja\r\n";
inline const std::string already_patched =
    "Da ist wohl schon ein Y2K-Patch drin .. ?? Hmmmmm....\r\n"
    "Patch nicht ausgeführt!\r\n"
    "Patch-Programm beendet.\r\n";
inline const std::string patching =
    "VELK1.EXE ohne Y2K-Patch .. wird geändert...\r\n";
inline const std::string patched =
    patching + "Y2K-Patch erfolgreich ausgeführt.\r\n";
inline const std::string wrong_version =
    "Da stimmt was nicht! Falsche Velk-Version! Siehe "
    "Patch-Dokumentation.\r\n";

// What the program wrote from its clear on: the terminal's own echo of
// keys typed before the program started comes ahead of it.
inline std::string from_clear(const std::string& screen) {
  std::size_t at = screen.find(clear);
  return at == std::string::npos ? screen : screen.substr(at);
}

using fixture::site;
using fixture::supported_length;
using fixture::target;

}  // namespace screens
