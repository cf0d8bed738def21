// What a terminal must receive, byte for byte, in UTF-8: the code page 437
// texts of expected.h, converted as the program converts them.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "expected.h"
#include "fixture.h"

namespace screens {

inline std::string utf8(const std::string& cp437) {
  iconv_t convert = iconv_open("UTF-8", "CP437");
  if (convert == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("iconv knows no CP437");
  }
  std::string out(cp437.size() * 3, '\0');
  char* in = const_cast<char*>(cp437.data());
  char* at = out.data();
  std::size_t in_left = cp437.size(), out_left = out.size();
  std::size_t converted = iconv(convert, &in, &in_left, &at, &out_left);
  iconv_close(convert);
  if (converted == static_cast<std::size_t>(-1)) {
    throw std::runtime_error("not code page 437");
  }
  out.resize(out.size() - out_left);
  return out;
}

// A clear, as the host program writes it, in place of the transcript's.
inline const std::string clear = "\x1b[H\x1b[2J";
inline std::string shown(const std::string& transcript) {
  const std::string mark = "<clear>";
  return transcript.starts_with(mark)
             ? clear + utf8(transcript.substr(mark.size()))
             : utf8(transcript);
}

inline const std::string prompt = shown(expected::prompt);
inline const std::string dialogue = shown(expected::dialogue);
inline const std::string declined = shown(expected::declined);
inline const std::string confirmed = shown(expected::confirmed);
inline const std::string already_patched = shown(expected::already_patched);
inline const std::string patching = shown(expected::patching);
// Both lines of a patch, as a terminal shows them after "Ja".
inline const std::string patched = patching + shown(expected::patched);
inline const std::string wrong_version = shown(expected::wrong_version);

namespace undo {

inline const std::string heading = shown(expected::undo::heading);
inline const std::string no_target = shown(expected::undo::no_target);
inline const std::string not_patched = shown(expected::undo::not_patched);
inline const std::string patched = shown(expected::undo::patched);
inline const std::string half_patched = shown(expected::undo::half_patched);
inline const std::string question = shown(expected::undo::question);
inline const std::string undone = shown(expected::undo::undone);

}  // namespace undo

// A row as tmux shows it: without the blanks that end it.
inline std::string as_tmux_shows(const std::string& row) {
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// What the program wrote from its clear on: the terminal's own echo of
// keys typed before the program started comes ahead of it.
inline std::string from_clear(const std::string& screen) {
  std::size_t at = screen.find(clear);
  return at == std::string::npos ? screen : screen.substr(at);
}

// The host programs' line on standard error for a target that has other
// names (hard links), as the terminal shows it.
inline std::string other_names(const std::string& program,
                               const std::string& name = "velk1.exe") {
  return program + ": " + name +
         " has other names too (hard links), which would change with it: "
         "give it its own copy with cp " +
         name + " velk1.new && mv velk1.new " + name + "\r\n";
}

using expected::report;
using fixture::site;
using fixture::supported_length;
using fixture::target;

}  // namespace screens
