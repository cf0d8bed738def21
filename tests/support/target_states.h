// The states of velk1.exe that every platform's suite runs both programs
// on, and the keys it answers with, once, with named fields; each suite
// adds the rows of its own platform (attributes, links, faults, keys only
// it has) beside these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expected.h"

namespace target_states {

// y2kpatch, answered with j. Texts in code page 437, as expected.h has
// them.
struct Patch {
  const char* name;
  const char* file = "velk1.exe";         // the name's spelling in the folder
  std::optional<std::string> bytes = {};  // none: there is no such file
  bool folder = false;         // a folder of that name in the file's place
  std::string after_yes = "";  // what follows "Ja"
  // None: no file of that name afterwards, none made.
  std::optional<std::string> bytes_after = {};
};

// y2kundo, which looks before it asks.
struct Undo {
  const char* name;
  const char* file = "velk1.exe";
  std::optional<std::string> bytes = {};
  char key = 0;  // the answer; 0 where nothing is asked
  std::string after_heading = "";
  std::optional<std::string> bytes_after = {};
};

// Files that are not the supported release, whatever their pair.
inline std::vector<Patch> wrong_versions() {
  using expected::supported_length;
  using expected::target;
  std::vector<Patch> rows;
  for (auto [name, bytes] : {
           std::pair{"one_byte_short", target("19", supported_length - 1)},
           std::pair{"one_byte_long", target("19", supported_length + 1)},
           std::pair{"empty", std::string()},
           std::pair{"half_patched", target("29")},
           std::pair{"pair_10", target("10")},
           std::pair{"pair_21", target("21")},
           std::pair{"pair_91", target("91")},
           std::pair{"pair_nul", target(std::string(2, '\0'))},
       }) {
    rows.push_back({.name = name,
                    .bytes = bytes,
                    .after_yes = expected::wrong_version,
                    .bytes_after = bytes});
  }
  return rows;
}

// The keys pressed at y2kpatch's question on an unpatched target, by name:
// each suite types them in its own form, those its platform can. The pages
// leave the keys that the browser and screen readers use to move, read and
// reload to them: there such a key is no answer, and the question stays.
struct Key {
  const char* name;
  bool yes;
  bool answers_on_pages = true;
};
inline const std::vector<Key> keys = {
    {"j", true},
    {"J", true},
    {"n", false},
    {"enter", false},
    {"esc", false},
    {"cursor_up", false, false},
    {"f1", false},
    {"ctrl_c", false, false},
    {"ctrl_break", false, false},
};

inline std::vector<Patch> patch() {
  const std::string unpatched = expected::target("19");
  const std::string patched = expected::target("20");
  const std::string success = expected::patching + expected::patched;
  std::vector<Patch> rows = {
      {.name = "absent", .after_yes = ""},
      {.name = "directory", .folder = true, .after_yes = ""},
      {.name = "unpatched",
       .bytes = unpatched,
       .after_yes = success,
       .bytes_after = patched},
      {.name = "capitals",
       .file = "VELK1.EXE",
       .bytes = unpatched,
       .after_yes = success,
       .bytes_after = patched},
      {.name = "patched",
       .bytes = patched,
       .after_yes = expected::already_patched,
       .bytes_after = patched},
  };
  for (const Patch& row : wrong_versions()) rows.push_back(row);
  return rows;
}

inline std::vector<Undo> undo() {
  namespace undo = expected::undo;
  using expected::target;
  const std::string asked = undo::question + expected::confirmed;
  const std::string short_one = target("20", expected::supported_length - 1);
  return {
      {.name = "patched",
       .bytes = target("20"),
       .key = 'j',
       .after_heading = undo::patched + asked + undo::undone,
       .bytes_after = target("19")},
      {.name = "capitals",
       .file = "VELK1.EXE",
       .bytes = target("20"),
       .key = 'J',
       .after_heading = undo::patched + asked + undo::undone,
       .bytes_after = target("19")},
      {.name = "half_29",
       .bytes = target("29"),
       .key = 'j',
       .after_heading = undo::half_patched + asked + undo::undone,
       .bytes_after = target("19")},
      {.name = "half_10",
       .bytes = target("10"),
       .key = 'j',
       .after_heading = undo::half_patched + asked + undo::undone,
       .bytes_after = target("19")},
      {.name = "declined",
       .bytes = target("20"),
       .key = 'n',
       .after_heading = undo::patched + undo::question + expected::declined,
       .bytes_after = target("20")},
      {.name = "unpatched",
       .bytes = target("19"),
       .after_heading = undo::not_patched,
       .bytes_after = target("19")},
      {.name = "pair_21",
       .bytes = target("21"),
       .after_heading = expected::wrong_version,
       .bytes_after = target("21")},
      {.name = "one_byte_short",
       .bytes = short_one,
       .after_heading = expected::wrong_version,
       .bytes_after = short_one},
      {.name = "absent", .after_heading = undo::no_target},
  };
}

}  // namespace target_states
