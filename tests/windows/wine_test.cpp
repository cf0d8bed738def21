// y2kpatch.exe under wine, in a terminal emulator of 80 by 25 (tmux) as a
// user at a Windows console would meet it: the rendered screen, the exit
// status, standard output and the target's bytes, for each key and target
// state, and a run without a console.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "expected.h"
#include "program_cases.h"
#include "scratch.h"
#include "screens.h"
#include "target_states.h"
#include "text_screen.h"
#include "window_texts.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string prefix;  // the tests' own wine prefix
std::string server;  // the tests' own tmux server

// Runs a command through sh; returns what it printed and its status.
int shell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
    text.append(buffer, n);
  int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string in_quotes(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Wine takes the console's character set from the locale: without a UTF-8
// one, the umlauts would lose their dots whatever the caller's locale.
std::string wine_environment() {
  return "WINEPREFIX=" + in_quotes(prefix) + " WINEDEBUG=-all LC_ALL=C.UTF-8 ";
}

bool available() {
  return shell("command -v wine && command -v tmux") == 0;
}

// One prefix for the whole table: wineboot takes seconds, and its messages
// must not land on a case's screen.
class Wine : public testing::Environment {
 public:
  void SetUp() override {
    if (!available()) return;
    char name[] = "/tmp/y2kpatch-wine-XXXXXX";
    prefix = mkdtemp(name);
    server = "y2kpatch-" + std::to_string(getpid());
    shell(wine_environment() + "wine wineboot -i >/dev/null 2>&1");
  }
  void TearDown() override {
    if (prefix.empty()) return;
    shell("tmux -L " + server + " kill-server 2>/dev/null");
    shell(wine_environment() + "wineserver -k 2>/dev/null");
    shell("rm -rf " + in_quotes(prefix));
  }
};

// The screen as tmux renders it: 25 rows, trailing blanks cut.
std::string rendered() {
  std::string screen;
  shell("tmux -L " + server + " capture-pane -p -t case", &screen);
  return screen;
}

bool wait_until(const std::function<bool()>& done) {
  // Generous: wine under the load of a parallel ctest may take that long.
  auto deadline = Clock::now() + std::chrono::seconds(90);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The rows a code page 437 transcript leaves, as capture-pane prints them.
std::string rows_of(const std::string& transcript) {
  return text_screen::lines(text_screen::render(transcript),
                            text_screen::Blanks::cut);
}

// The texts of every platform, as code page 437 transcripts.
const std::string dialogue = expected::dialogue;
const std::string declined = expected::declined;
const std::string ja = expected::confirmed;
const std::string success = ja + expected::patching + expected::patched;
const std::string already = ja + expected::already_patched;
const std::string wrong = ja + expected::wrong_version;
const std::string no_write = expected::report(expected::status::cannot_open);

// The programs' own lines on standard error, where a target is refused.
std::string spellings_line(const std::string& program) {
  return program +
         ": more than one spelling of VELK1.EXE here (VELK1.EXE, velk1.exe): "
         "rename all but the one VELK uses\r\n";
}
std::string other_names_line(const std::string& program) {
  return program +
         ": velk1.exe has other names too (hard links), which would change "
         "with it: give it its own copy with copy velk1.exe velk1.new && "
         "move /y velk1.new velk1.exe\r\n";
}

// In a console of its own it ends with this line and waits for a key.
const std::string closing_hint = y2k::windows::closing_hint;

struct Outcome {
  std::string screen;
  int exit_status = -1;
  std::string standard_output;
  bool waited = false;  // still running a second after the outcome
};

// How the program is started: from a cmd prompt, whose console it shares,
// or alone in its console, as a double-click in Explorer starts it. Alone,
// its standard output is the console too.
enum class Start { from_cmd, alone };

void new_session(const std::string& command) {
  shell("tmux -u -L " + server + " new-session -d -s case -x 80 -y 25 " +
        in_quotes(command));
}

void press(const std::string& keys) {
  shell("tmux -L " + server + " send-keys -t case " + keys);
}

// How a case is run beyond its keys and start.
struct Extra {
  std::string keys_later;  // pressed 0.3 s after the keys, as a habit would
  std::string redirect;    // cmd's own redirection of standard output
  // Alone, the Linux shell's redirection of wine's standard streams.
  std::string shell_redirect;
  bool undo = false;      // y2kundo.exe rather than y2kpatch.exe
  bool alone = false;     // alone in its console, for the undo's table
  std::string run_under;  // a command wine runs under (strace), and its
                          // arguments
  // What another process does to the folder after the keys, once
  // meanwhile_when says so (as once strace holds wine in a call).
  std::function<bool()> meanwhile_when = nullptr;
  std::function<void()> meanwhile = nullptr;
};

// Starts the program in folder, presses keys (tmux send-keys arguments)
// once the prompt is on the screen, unless there are none, and waits for
// the end; alone, it looks at the screen once the closing line is there and
// a second later, then presses one more key when the keys of the first
// second are long gone.
Outcome run(const std::string& folder, const std::string& keys,
            Start start = Start::from_cmd, const Extra& extra = {}) {
  std::string exe = extra.undo ? "y2kundo.exe" : "y2kpatch.exe";
  scratch::write_file(
      folder + "/" + exe,
      scratch::read_file(extra.undo ? Y2KUNDO_EXE : Y2KPATCH_EXE));
  std::string program =
      start == Start::alone ? "wine " + exe + " " + extra.shell_redirect
      : extra.redirect.empty()
          ? "wine cmd /c " + exe + " > out.bin"
          : "wine cmd /c " + in_quotes(exe + " " + extra.redirect) +
                " > out.bin";
  // strace's own notes (a process it lost, say) go to a file, not onto the
  // screen the case compares; the program keeps the terminal's stderr.
  if (!extra.run_under.empty()) {
    program = "3>&2 2>run_under.log " + extra.run_under +
              " sh -c 'exec 2>&3 3>&- \"$@\"' sh " + program;
  }
  new_session("cd " + in_quotes(folder) + " && " + wine_environment() +
              program + "; echo $? > status.txt; exec sleep 600");
  Outcome outcome;
  std::string status_file = folder + "/status.txt";
  auto ended = [&] { return !scratch::read_file(status_file).empty(); };
  bool prompted = !keys.empty() && wait_until([] {
    return rendered().find(screens::as_tmux_shows(screens::prompt)) !=
           std::string::npos;
  });
  if (prompted) press(keys);
  if (prompted && extra.meanwhile && wait_until(extra.meanwhile_when)) {
    extra.meanwhile();
  }
  if (prompted && !extra.keys_later.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    press(extra.keys_later);
  }
  if (start == Start::alone) {
    wait_until([] {
      return rendered().find(screens::utf8(closing_hint)) != std::string::npos;
    });
    outcome.screen = rendered();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    outcome.waited = !ended() && rendered() == outcome.screen;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    press("x");
  }
  wait_until(ended);
  if (start == Start::from_cmd) outcome.screen = rendered();
  shell("tmux -L " + server + " kill-session -t case");
  std::string status = scratch::read_file(status_file);
  if (!status.empty()) outcome.exit_status = std::atoi(status.c_str());
  outcome.standard_output = scratch::read_file(folder + "/out.bin");
  return outcome;
}

void need_wine() {
  if (available()) return;
  if (std::getenv("CI") != nullptr) FAIL() << "wine and tmux are needed in CI";
  GTEST_SKIP() << "wine or tmux missing; scripts/test installs them";
}

using scratch::file;
using scratch::Setup;

struct Case {
  const char* name;
  std::string keys;
  Setup setup;
  std::string after_prompt;
  int exit_status;
  std::string standard_output;
  std::string file;  // the file to look at afterwards
  std::string bytes_after;
  Extra extra = {};
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

void expect_bytes_after(const scratch::Folder& folder, const Case& c) {
  if (c.file.empty()) {
    // None made where there was none.
    EXPECT_EQ(scratch::files_named(folder, "velk1.exe"),
              std::vector<std::string>{});
    return;
  }
  EXPECT_TRUE(scratch::read_file(folder.file(c.file)) == c.bytes_after)
      << "the target's bytes changed";
}

// Every case runs under wine in tmux: without them, skipped (failed in CI).
template <typename Base>
class UnderWine : public Base {
 protected:
  void SetUp() override { need_wine(); }
};

class WindowsProgram : public UnderWine<testing::TestWithParam<Case>> {};

// From a cmd prompt: the run ends at once, with the screen as the dialogue
// leaves it.
TEST_P(WindowsProgram, LeavesTheScreenStatusAndTargetItShould) {
  const Case& c = GetParam();
  scratch::Folder folder;
  c.setup(folder);

  Outcome outcome = run(folder.path(), c.keys, Start::from_cmd, c.extra);

  EXPECT_EQ(outcome.screen, rows_of(dialogue + c.after_prompt));
  EXPECT_EQ(outcome.exit_status, c.exit_status);
  EXPECT_EQ(outcome.standard_output, c.standard_output);
  expect_bytes_after(folder, c);
}

const std::string unpatched = expected::target("19");
const std::string patched = expected::target("20");
const std::string short_one =
    expected::target("19", expected::supported_length - 1);
const Setup target = file("velk1.exe", unpatched);
// velk1.exe, and velk1.bak a hard link to it, as ln makes.
Setup second_name(const std::string& bytes) {
  return [=](const scratch::Folder& f) {
    scratch::write_file(f.file("velk1.exe"), bytes);
    link(f.file("velk1.exe").c_str(), f.file("velk1.bak").c_str());
  };
}

// tmux's words for the shared table's keys. Not pinned, as wine differs
// there from Windows: Esc (no character under wine), Ctrl-C (never a key
// under wine), Ctrl-Break (no such key on a terminal), and keys typed ahead
// (echoed).
std::string tmux_keys(const std::string& name) {
  if (name == "enter") return "Enter";
  if (name == "cursor_up") return "Up";
  if (name == "f1") return "F1";
  if (name == "esc" || name == "ctrl_c" || name == "ctrl_break") return "";
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    SharedKeys, WindowsProgram,
    testing::ValuesIn(program_cases::keys<Case>(tmux_keys)),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(Keys, WindowsProgram,
                         testing::Values(Case{"umlaut", "-l ü", target,
                                              declined, 0, "", "velk1.exe",
                                              unpatched}),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Shared, WindowsProgram,
    testing::ValuesIn(program_cases::states<Case>(tmux_keys)),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Targets, WindowsProgram,
    testing::Values(
        // wine's look finds no file in a FIFO (ERROR_INVALID_PARAMETER).
        Case{"fifo", "j",
             [](auto& f) { mkfifo(f.file("velk1.exe").c_str(), 0644); }, ja, 0,
             "", "", ""},
        // As root wine would open it for writing: the attribute refuses it.
        Case{"read_only", "j", file("velk1.exe", unpatched, 0444), ja,
             expected::status::cannot_open, no_write, "velk1.exe", unpatched},
        // cmd holds the file, so the open fails; the report must not be
        // appended to it.
        Case{"report_appended_to_target",
             "j",
             target,
             ja,
             expected::status::cannot_open,
             "",
             "velk1.exe",
             unpatched,
             {.redirect = ">> velk1.exe"}},
        // NTFS counts a file's names, as wine does a Linux file's links.
        Case{"second_name", "j", second_name(unpatched),
             ja + other_names_line("y2kpatch"), expected::status::cannot_open,
             no_write, "velk1.exe", unpatched},
        // The line is not written into the other name.
        Case{"second_name_with_errors_into_it",
             "j",
             second_name(unpatched),
             ja,
             expected::status::cannot_open,
             no_write,
             "velk1.bak",
             unpatched,
             {.redirect = "2>> velk1.bak"}}),
    testing::PrintToStringParamName());

class AloneInItsConsole : public UnderWine<testing::TestWithParam<Case>> {};

// As after a double-click: the outcome, and the report, stay on the screen
// with one more line below until a key, and then the run ends as from cmd.
TEST_P(AloneInItsConsole, KeepsTheOutcomeOnTheScreenUntilAKey) {
  const Case& c = GetParam();
  scratch::Folder folder;
  c.setup(folder);

  Outcome outcome = run(folder.path(), c.keys, Start::alone, c.extra);

  // wine shows the report's NUL as "?".
  std::string report = c.standard_output;
  if (!report.empty()) report = report.substr(0, report.size() - 1) + "?\r\n";
  EXPECT_EQ(outcome.screen,
            rows_of(dialogue + c.after_prompt + report + closing_hint));
  EXPECT_TRUE(outcome.waited) << "the run did not wait for a key";
  EXPECT_EQ(outcome.exit_status, c.exit_status);
  expect_bytes_after(folder, c);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AloneInItsConsole,
    testing::Values(
        Case{"patched", "j", target, success, 0, "", "velk1.exe", patched},
        Case{"wrong_version", "j", file("velk1.exe", short_one), wrong, 0, "",
             "velk1.exe", short_one},
        Case{"declined", "n", target, declined, 0, "", "velk1.exe", unpatched},
        Case{"read_only", "j", file("velk1.exe", unpatched, 0444), ja,
             expected::status::cannot_open, no_write, "velk1.exe", unpatched},
        // A habitual Enter after the answer is not the key that closes.
        Case{"enter_after_the_answer",
             "j",
             target,
             success,
             0,
             "",
             "velk1.exe",
             patched,
             {.keys_later = "Enter"}}),
    testing::PrintToStringParamName());

// Without a console, started by sh with these redirections (and through
// cmd /c, whose own are in its command line), and what standard error then
// holds; a file of the target's names must not get the line.
struct NoConsole {
  const char* name;
  std::string command;
  std::string errors;  // what errors.txt holds afterwards
  bool two_spellings = false;
};

std::ostream& operator<<(std::ostream& out, const NoConsole& n) {
  return out << n.name;
}

class WithoutAConsole : public UnderWine<testing::TestWithParam<NoConsole>> {};

TEST_P(WithoutAConsole, SaysSoOnceAndTouchesNothing) {
  const NoConsole& n = GetParam();
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);
  if (n.two_spellings) scratch::write_file(folder.file("VELK1.EXE"), unpatched);
  scratch::write_file(folder.file("errors.txt"), "");
  scratch::write_file(folder.file("y2kpatch.exe"),
                      scratch::read_file(Y2KPATCH_EXE));

  int status =
      shell("cd " + in_quotes(folder.path()) + " && " + wine_environment() +
            "setsid " + n.command + " < /dev/null > out.bin");

  EXPECT_EQ(status, 1);
  EXPECT_EQ(scratch::read_file(folder.file("out.bin")), "");
  EXPECT_EQ(scratch::read_file(folder.file("errors.txt")), n.errors);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == unpatched)
      << "velk1.exe changed";
  if (n.two_spellings) {
    EXPECT_TRUE(scratch::read_file(folder.file("VELK1.EXE")) == unpatched)
        << "VELK1.EXE changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, WithoutAConsole,
    testing::Values(
        NoConsole{"errors_apart", "wine y2kpatch.exe 2> errors.txt",
                  "y2kpatch: needs a console to ask before patching\r\n"},
        NoConsole{"errors_appended_to_target",
                  "wine y2kpatch.exe 2>> velk1.exe", ""},
        NoConsole{"errors_over_its_header", "wine y2kpatch.exe 2<> velk1.exe",
                  ""},
        NoConsole{"errors_appended_through_cmd",
                  "wine cmd /c 'y2kpatch.exe 2>> velk1.exe'", ""},
        NoConsole{"errors_into_the_other_spelling",
                  "wine y2kpatch.exe 2>> VELK1.EXE", "", true}),
    testing::PrintToStringParamName());

// y2kundo.exe: it looks first and asks only where there is something to
// take back, from cmd and alone in its console.
namespace undo = expected::undo;
const std::string undo_heading = undo::heading;
const std::string undo_asked = undo::question + ja;

class WindowsUndo : public UnderWine<testing::TestWithParam<Case>> {};

TEST_P(WindowsUndo, SaysWhatItFoundAndLeavesTheRightBytes) {
  const Case& c = GetParam();
  scratch::Folder folder;
  c.setup(folder);
  Extra extra = c.extra;
  extra.undo = true;
  Outcome outcome = run(folder.path(), c.keys,
                        extra.alone ? Start::alone : Start::from_cmd, extra);

  if (extra.alone) {
    EXPECT_EQ(outcome.screen,
              rows_of(undo_heading + c.after_prompt + closing_hint));
    EXPECT_TRUE(outcome.waited) << "the run did not wait for a key";
  } else {
    EXPECT_EQ(outcome.screen, rows_of(undo_heading + c.after_prompt));
    EXPECT_EQ(outcome.standard_output, c.standard_output);
  }
  EXPECT_EQ(outcome.exit_status, c.exit_status);
  expect_bytes_after(folder, c);
}

std::vector<Case> shared_undo_states() {
  std::vector<Case> rows;
  for (const target_states::Undo& s : target_states::undo()) {
    rows.push_back({.name = s.name,
                    .keys = s.key == 0 ? "" : std::string(1, s.key),
                    .setup = scratch::file_if(s.file, s.bytes),
                    .after_prompt = s.after_heading,
                    .exit_status = 0,
                    .standard_output = "",
                    .file = s.bytes_after ? s.file : "",
                    .bytes_after = s.bytes_after.value_or("")});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shared, WindowsUndo,
                         testing::ValuesIn(shared_undo_states()),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    States, WindowsUndo,
    testing::Values(
        Case{"read_only", "j", file("velk1.exe", patched, 0444),
             undo::patched + undo_asked, expected::status::cannot_open,
             no_write, "velk1.exe", patched},
        Case{"fifo", "",
             [](auto& f) { mkfifo(f.file("velk1.exe").c_str(), 0644); },
             undo::no_target, 0, "", "", ""},
        Case{"second_name", "", second_name(patched),
             other_names_line("y2kundo"), expected::status::cannot_open,
             no_write, "velk1.exe", patched},
        Case{"alone_in_its_console",
             "j",
             file("velk1.exe", patched),
             undo::patched + undo_asked + undo::undone,
             0,
             "",
             "velk1.exe",
             unpatched,
             {.alone = true}}),
    testing::PrintToStringParamName());

class TwoSpellingsUnderWine : public UnderWine<testing::Test> {};

// wine on a Linux folder tells case apart as NTFS does not: with velk1.exe
// read-only beside VELK1.EXE, the report of the refused open must not be
// appended to the other spelling, which cmd holds for the redirection.
TEST_F(TwoSpellingsUnderWine, TheReportGoesIntoNeither) {
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo.exe" : "y2kpatch.exe");
    scratch::Folder folder;
    const std::string& bytes = undo ? patched : unpatched;
    scratch::file("velk1.exe", bytes, 0444)(folder);
    scratch::write_file(folder.file("VELK1.EXE"), bytes);

    Outcome outcome = run(folder.path(), "j", Start::from_cmd,
                          {.redirect = ">> VELK1.EXE", .undo = undo});

    EXPECT_EQ(outcome.exit_status, expected::status::cannot_open);
    EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == bytes)
        << "velk1.exe changed";
    EXPECT_TRUE(scratch::read_file(folder.file("VELK1.EXE")) == bytes)
        << "VELK1.EXE changed";
  }
}

struct Spellings {
  const char* name;
  std::string redirect;  // of standard error
  bool line_shown;
  // Redirected by the Linux shell that starts wine, alone in its console;
  // else by cmd.
  bool from_the_linux_shell = false;
};

std::ostream& operator<<(std::ostream& out, const Spellings& s) {
  return out << s.name;
}

class TwoWritableSpellingsUnderWine
    : public UnderWine<testing::TestWithParam<Spellings>> {};

// As the POSIX program and DOS's find-first cannot agree on which of the
// two VELK opens: neither is changed, the run ends as an open that failed,
// and a line says why, but not into one of them.
TEST_P(TwoWritableSpellingsUnderWine, ChangeNeither) {
  const Spellings& sp = GetParam();
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo.exe" : "y2kpatch.exe");
    scratch::Folder folder;
    const std::string& bytes = undo ? patched : unpatched;
    scratch::write_file(folder.file("velk1.exe"), bytes);
    scratch::write_file(folder.file("VELK1.EXE"), bytes);

    bool alone = sp.from_the_linux_shell;
    Extra extra = {.undo = undo};
    (alone ? extra.shell_redirect : extra.redirect) = sp.redirect;
    Outcome outcome = run(folder.path(), undo ? "" : "j",
                          alone ? Start::alone : Start::from_cmd, extra);

    std::string line =
        sp.line_shown ? spellings_line(undo ? "y2kundo" : "y2kpatch") : "";
    // Alone, the report is on the console, where wine shows its NUL as "?".
    std::string after =
        alone ? no_write.substr(0, no_write.size() - 1) + "?\r\n" + closing_hint
              : "";
    EXPECT_EQ(outcome.screen,
              rows_of((undo ? undo_heading : dialogue + ja) + line + after));
    EXPECT_EQ(outcome.exit_status, expected::status::cannot_open);
    if (!alone) {
      EXPECT_EQ(outcome.standard_output, no_write);
    }
    EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == bytes)
        << "velk1.exe changed";
    EXPECT_TRUE(scratch::read_file(folder.file("VELK1.EXE")) == bytes)
        << "VELK1.EXE changed";
  }
}
INSTANTIATE_TEST_SUITE_P(
    Redirections, TwoWritableSpellingsUnderWine,
    testing::Values(Spellings{"errors_on_the_console", "", true},
                    Spellings{"errors_into_one", "2>> VELK1.EXE", false},
                    Spellings{"errors_into_one_from_the_linux_shell",
                              "2>> VELK1.EXE", false, true}),
    testing::PrintToStringParamName());

class CutShortUnderWine : public UnderWine<testing::Test> {
 protected:
  void SetUp() override {
    UnderWine::SetUp();
    if (IsSkipped() || shell("command -v strace >/dev/null") == 0) return;
    if (std::getenv("CI") != nullptr) FAIL() << "strace is needed in CI";
    GTEST_SKIP() << "strace missing; scripts/test installs it";
  }
};

// Another process empties the file while WriteFile waits (strace holds
// wine's pwrite64 on it): the file is then no release, and no success is
// said.
TEST_F(CutShortUnderWine, IsAWrongVersionNotASuccess) {
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo.exe" : "y2kpatch.exe");
    scratch::Folder folder;
    std::string path = folder.file("velk1.exe");
    scratch::write_file(path, undo ? patched : unpatched);

    Outcome outcome = run(
        folder.path(), "j", Start::from_cmd,
        {.undo = undo,
         .run_under =
             "strace -f --seccomp-bpf --quiet=all -e signal=none -o trace.txt "
             "-P velk1.exe "
             "-e trace=pwrite64 -e inject=pwrite64:delay_enter=2000000",
         // strace writes the call's start as it holds it.
         .meanwhile_when =
             [&] {
               return scratch::read_file(folder.file("trace.txt"))
                          .find("pwrite64(") != std::string::npos;
             },
         .meanwhile = [&] { truncate(path.c_str(), 0); }});

    std::string said = undo ? undo_heading + undo::patched + undo_asked
                            : dialogue + ja + expected::patching;
    EXPECT_EQ(outcome.screen, rows_of(said + expected::wrong_version));
    EXPECT_EQ(outcome.exit_status, 0);
    std::string bytes = scratch::read_file(path);
    EXPECT_EQ(bytes.size(), expected::site + 2u);
    EXPECT_EQ(bytes.substr(expected::site), undo ? "19" : "20");
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new Wine);
  return RUN_ALL_TESTS();
}
