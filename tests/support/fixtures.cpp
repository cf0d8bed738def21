// The tests' facts and fixtures for the languages that cannot include the
// C++ headers: the shell's check scripts, the page's tests in JavaScript
// and scripts/try. Everything comes from the programs' own headers and the
// expected texts of tests/support, so that a change there reaches every
// check.
// Usage: fixtures target PAIR [LENGTH]  a stand-in's bytes (fixture.h)
//        fixtures shell                 the target's facts, the exit
//                                       statuses, their reports and the
//                                       texts the scripts look for, as sh
//                                       variables
//        fixtures facts                 the same but the texts, as JSON,
//                                       and the prompt
//        fixtures outcome-lines         every line LIESMICH must explain,
//                                       in UTF-8, one to a line
//        fixtures screens               what a terminal receives, as JSON
//        fixtures rows                  the page's 25 rows for each outcome,
//                                       as JSON
//        fixtures states                target_states.h's states and keys,
//                                       with the page's rows for each
//                                       state, as JSON
//        fixtures state-bytes patch|undo NAME before|after
//                                       that state's file, before or after
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "screens.h"
#include "start_texts.h"
#include "target.h"
#include "target_states.h"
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

std::string json_object(const Named& named) {
  std::string out = "{";
  const char* separator = "";
  for (const auto& [name, value] : named) {
    out += separator + json_string(name) + ": " + value;
    separator = ", ";
  }
  return out + "}";
}

void print_json(const Named& named) {
  std::cout << json_object(named) << "\n";
}

void print_json_to(std::vector<std::string>& array, const Named& named) {
  array.push_back(json_object(named));
}

std::string json_array(const std::vector<std::string>& values) {
  std::string out = "[";
  const char* separator = "";
  for (const std::string& value : values) {
    out += separator + value;
    separator = ", ";
  }
  return out + "]";
}

// The 25 rows the page shows for a transcript, blanks kept, joined by LF.
std::string page_rows(const std::string& transcript) {
  return text_screen::lines(text_screen::render(transcript),
                            text_screen::Blanks::kept);
}

std::string pair_text(const char (&pair)[2]) {
  return std::string(pair, 2);
}

// The exit statuses by name, and those that end with a report.
const std::pair<const char*, int> statuses[] = {
    {"cannot_open", expected::status::cannot_open},
    {"io_error", expected::status::io_error},
    {"disk_full", expected::status::disk_full},
    {"past_end", expected::status::past_end},
    {"out_of_memory", expected::status::out_of_memory},
};
bool reported(int status) {
  return status != expected::status::out_of_memory;
}
// The report as a screen shows it: without the NUL that ends it.
std::string shown_report(int status) {
  std::string report = expected::report(status);
  return report.substr(0, report.size() - 1);
}

// The texts the scripts wait for or look for on a screen, each a line
// without its line end.
const std::pair<const char*, const std::string&> lines[] = {
    {"prompt", expected::prompt},
    {"patched", expected::patched},
    {"undone", expected::undo::undone},
    {"undo_not_patched", expected::undo::not_patched},
};
std::string without_line_end(const std::string& line) {
  return line.ends_with("\r\n") ? line.substr(0, line.size() - 2) : line;
}

std::string shell_word(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Each text in UTF-8 as a terminal's screen holds it, in code page 437 as
// DOS's video memory does (_cp437), and as tmux shows a screen, without
// the blanks that end a row (_tmux).
void print_facts_for_shell() {
  std::cout << "supported_length=" << target::supported_length << "\n"
            << "site=" << target::first_site << "\n";
  for (const auto& [name, status] : statuses) {
    std::cout << "status_" << name << "=" << status << "\n";
    if (reported(status)) {
      std::cout << "report_" << name << "=" << shell_word(shown_report(status))
                << "\n";
    }
  }
  for (const auto& [name, text] : lines) {
    std::string cp437 = without_line_end(text);
    std::string utf8 = screens::utf8(cp437);
    std::string tmux = screens::as_tmux_shows(utf8);
    std::cout << "text_" << name << "=" << shell_word(utf8) << "\n"
              << "text_" << name << "_cp437=" << shell_word(cp437) << "\n"
              << "text_" << name << "_tmux=" << shell_word(tmux) << "\n";
  }
}

void print_facts_as_json() {
  Named named_statuses, reports;
  for (const auto& [name, status] : statuses) {
    named_statuses.push_back({name, std::to_string(status)});
    if (reported(status)) {
      reports.push_back(
          {std::to_string(status), json_string(shown_report(status))});
    }
  }
  print_json({{"supported_length", std::to_string(target::supported_length)},
              {"site", std::to_string(target::first_site)},
              {"unpatched", json_string(pair_text(target::unpatched))},
              {"patched", json_string(pair_text(target::patched))},
              {"prompt", json_string(screens::utf8(expected::prompt))},
              {"statuses", json_object(named_statuses)},
              {"reports", json_object(reports)}});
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
           // Changed by another writer while the page's write waited.
           {"changed_while_written",
            yes + expected::patching + expected::wrong_version},
           {"undo_heading", expected::undo::heading},
           {"undo_confirmed",
            expected::undo::heading + expected::undo::patched +
                expected::undo::question + expected::confirmed},
       }) {
    named.push_back({name, json_string(page_rows(transcript))});
  }
  print_json(named);
}

std::string json_bool(bool value) {
  return value ? "true" : "false";
}

// The states and the keys: what the page shows at the end of each state,
// and for y2kundo's question also the rows that ask it.
void print_states() {
  const std::string yes = expected::dialogue + expected::confirmed;
  std::vector<std::string> patch;
  for (const target_states::Patch& state : target_states::patch()) {
    print_json_to(patch,
                  {{"name", json_string(state.name)},
                   {"file", json_string(state.file)},
                   {"present", json_bool(state.bytes.has_value())},
                   {"folder", json_bool(state.folder)},
                   {"changed", json_bool(state.bytes != state.bytes_after)},
                   {"rows", json_string(page_rows(yes + state.after_yes))}});
  }
  std::vector<std::string> keys;
  for (const target_states::Key& key : target_states::keys) {
    print_json_to(keys,
                  {{"name", json_string(key.name)},
                   {"yes", json_bool(key.yes)},
                   {"answers_on_pages", json_bool(key.answers_on_pages)}});
  }
  const std::string& heading = expected::undo::heading;
  const std::string& question = expected::undo::question;
  std::vector<std::string> undo;
  for (const target_states::Undo& state : target_states::undo()) {
    std::size_t asked = state.after_heading.find(question);
    std::string question_rows =
        asked == std::string::npos
            ? "null"
            : json_string(page_rows(heading + state.after_heading.substr(
                                                  0, asked + question.size())));
    print_json_to(
        undo,
        {{"name", json_string(state.name)},
         {"file", json_string(state.file)},
         {"present", json_bool(state.bytes.has_value())},
         {"key", json_string(state.key ? std::string(1, state.key) : "")},
         {"changed", json_bool(state.bytes != state.bytes_after)},
         {"question", question_rows},
         {"rows", json_string(page_rows(heading + state.after_heading))}});
  }
  print_json({{"patch", json_array(patch)},
              {"keys", json_array(keys)},
              {"undo", json_array(undo)}});
}

// A state's file before or after its run, which must be there.
int print_state_bytes(const std::string& kind, const std::string& name,
                      const std::string& when) {
  auto print = [&](const auto& states) {
    for (const auto& state : states) {
      if (state.name != name) continue;
      const auto& bytes = when == "before" ? state.bytes : state.bytes_after;
      if (!bytes || (when != "before" && when != "after")) return false;
      std::cout << *bytes;
      return true;
    }
    return false;
  };
  bool printed = kind == "patch"  ? print(target_states::patch())
                 : kind == "undo" ? print(target_states::undo())
                                  : false;
  if (printed) return 0;
  std::cerr << "fixtures: no file for " << kind << " " << name << " " << when
            << "\n";
  return 2;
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
  if (what == "state-bytes" && argc == 5) {
    return print_state_bytes(argv[2], argv[3], argv[4]);
  }
  const std::pair<const char*, void (*)()> printers[] = {
      {"shell", print_facts_for_shell},
      {"facts", print_facts_as_json},
      {"outcome-lines", print_outcome_lines},
      {"screens", print_terminal_screens},
      {"rows", print_page_rows},
      {"states", print_states},
  };
  for (const auto& [name, print] : printers) {
    if (argc == 2 && what == name) {
      print();
      return 0;
    }
  }
  std::cerr << "usage: fixtures target PAIR [LENGTH] | shell | facts | "
               "outcome-lines | screens | rows | states | state-bytes "
               "patch|undo NAME before|after\n";
  return 2;
}
