// The shared tables as the cases of a suite that runs a program on its
// platform's screen (DOS, wine), whose Case has these fields first, in
// this order: name, keys, setup, after_prompt (code page 437, from the
// answer on), exit_status, standard_output, file (to read afterwards; none
// where there is no file) and bytes_after. key_of gives the platform's form
// of a key by the table's name, or "" where the platform cannot type it.
#pragma once

#include <string>
#include <vector>

#include "expected.h"
#include "scratch.h"
#include "target_states.h"

namespace program_cases {

// What a shared state puts into the scratch folder.
inline scratch::Setup setup_of(const target_states::Patch& s) {
  return s.folder ? scratch::folder(s.file) : scratch::file_if(s.file, s.bytes);
}

// y2kpatch on each shared target state, answered with j.
template <typename Case, typename KeyOf>
std::vector<Case> states(KeyOf key_of) {
  std::vector<Case> cases;
  for (const target_states::Patch& s : target_states::patch()) {
    cases.push_back({.name = s.name,
                     .keys = key_of("j"),
                     .setup = setup_of(s),
                     .after_prompt = expected::confirmed + s.after_yes,
                     .exit_status = 0,
                     .standard_output = "",
                     .file = s.bytes_after ? s.file : "",
                     .bytes_after = s.bytes_after.value_or("")});
  }
  return cases;
}

// y2kpatch on an unpatched target, answered with each shared key.
template <typename Case, typename KeyOf>
std::vector<Case> keys(KeyOf key_of) {
  const std::string unpatched = expected::target("19");
  std::vector<Case> cases;
  for (const target_states::Key& k : target_states::keys) {
    std::string typed = key_of(k.name);
    if (typed.empty()) continue;
    cases.push_back(
        {.name = k.name,
         .keys = typed,
         .setup = scratch::file("velk1.exe", unpatched),
         .after_prompt = k.yes ? expected::confirmed + expected::patching +
                                     expected::patched
                               : expected::declined,
         .exit_status = 0,
         .standard_output = "",
         .file = "velk1.exe",
         .bytes_after = k.yes ? expected::target("20") : unpatched});
  }
  return cases;
}

}  // namespace program_cases
