// The tests' facts and fixtures for the languages that cannot include the
// C++ headers: the shell's check scripts, the page's tests in JavaScript
// and scripts/try. Everything comes from the programs' own headers and the
// expected texts of tests/support, so that a change there reaches every
// check.
// Usage: fixtures target PAIR [LENGTH]  a stand-in's bytes (fixture.h)
//        fixtures shell                 the target's facts, as sh variables
//        fixtures facts                 the same, as JSON
//        fixtures outcome-lines         every line LIESMICH must explain,
//                                       in UTF-8, one to a line
//        fixtures screens               what a terminal receives, as JSON
//        fixtures rows                  the page's 25 rows for each outcome,
//                                       as JSON
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "screens.h"
#include "start_texts.h"
#include "target.h"
#include "text_screen.h"
#include "texts.h"
#include "undo_texts.h"
#include "window_texts.h"

namespace {

namespace target = y2k::target;

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

using Named = std::vector<std::pair<std::string, std::string>>;

void print_json(const Named& named) {
  std::cout << "{";
  const char* separator = "";
  for (const auto& [name, value] : named) {
    std::cout << separator << json_string(name) << ": " << value;
    separator = ", ";
  }
  std::cout << "}\n";
}

std::string pair_text(const char (&pair)[2]) {
  return std::string(pair, 2);
}

void print_facts_for_shell() {
  std::cout << "supported_length=" << target::supported_length << "\n"
            << "site=" << target::first_site << "\n";
}

void print_facts_as_json() {
  print_json({{"supported_length", std::to_string(target::supported_length)},
              {"site", std::to_string(target::first_site)},
              {"unpatched", json_string(pair_text(target::unpatched))},
              {"patched", json_string(pair_text(target::patched))}});
}

// The lines a user can meet at the end of a run, and must be able to look
// up: the outcomes of both programs and what the platforms add.
void print_outcome_lines() {
  namespace texts = y2k::texts;
  namespace undo = y2k::undo_texts;
  for (const char* line :
       {texts::patching, texts::patched, texts::already_patched,
        texts::not_applied, texts::program_ended, texts::wrong_version,
        texts::no, Y2K_NEEDS_A_386, y2k::windows::closing_hint, undo::no_target,
        undo::not_patched, undo::patched, undo::half_patched, undo::undone}) {
    std::cout << screens::utf8(line) << "\n";
  }
}

void print_terminal_screens() {
  Named named;
  for (const auto& [name, text] : Named{
           {"dialogue", screens::dialogue},
           {"declined", screens::declined},
           {"confirmed", screens::confirmed},
           {"already_patched", screens::already_patched},
           {"patching", screens::patching},
           {"patched", screens::patched},
           {"wrong_version", screens::wrong_version},
       }) {
    named.push_back({name, json_string(text)});
  }
  print_json(named);
}

// Each screen whole, from the clear: the dialogue, and the dialogue with
// what the answer and the outcome add.
void print_page_rows() {
  const std::string& dialogue = expected::dialogue;
  const std::string yes = dialogue + expected::confirmed;
  Named named;
  for (const auto& [name, transcript] : Named{
           {"dialogue", dialogue},
           {"declined", dialogue + expected::declined},
           {"confirmed", yes},
           {"already_patched", yes + expected::already_patched},
           {"patching", yes + expected::patching},
           {"patched", yes + expected::patching + expected::patched},
           {"wrong_version", yes + expected::wrong_version},
       }) {
    named.push_back(
        {name, json_string(text_screen::lines(text_screen::render(transcript),
                                              text_screen::Blanks::kept))});
  }
  print_json(named);
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "target" && (argc == 3 || argc == 4)) {
    std::size_t length = argc == 4 ? std::strtoul(argv[3], nullptr, 10)
                                   : fixture::supported_length;
    std::cout << fixture::target(argv[2], length);
    return 0;
  }
  const std::pair<const char*, void (*)()> printers[] = {
      {"shell", print_facts_for_shell},
      {"facts", print_facts_as_json},
      {"outcome-lines", print_outcome_lines},
      {"screens", print_terminal_screens},
      {"rows", print_page_rows},
  };
  for (const auto& [name, print] : printers) {
    if (argc == 2 && what == name) {
      print();
      return 0;
    }
  }
  std::cerr << "usage: fixtures target PAIR [LENGTH] | shell | facts | "
               "outcome-lines | screens | rows\n";
  return 2;
}
