// LEVEL.BAT COMMAND, for the shells without %ERRORLEVEL% (MS-DOS 4.00's
// COMMAND.COM, DOSBox-X's): runs COMMAND with the last program's exit
// status in decimal as its one argument, once. IF ERRORLEVEL n holds for n
// and above, so the numbers are asked from the highest down.
#pragma once

#include <string>

inline std::string level_batch() {
  constexpr int highest = 255;
  auto line = [](const std::string& text) { return text + "\r\n"; };
  std::string tests = line("@ECHO OFF"), runs;
  for (int n = highest; n >= 0; --n) {
    std::string number = std::to_string(n);
    if (n > 0) tests += line("IF ERRORLEVEL " + number + " GOTO L" + number);
    runs += line(":L" + number) + line("%1 " + number) + line("GOTO END");
  }
  return tests + line("GOTO L0") + runs + line(":END");
}
