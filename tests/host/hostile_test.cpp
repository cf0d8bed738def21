// Hostile starts and signals, on the real program: whatever happens, the
// target keeps every byte but the site, the site holds "19" or "20", and the
// terminal is left as it was found.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "pty_run.h"
#include "scratch.h"
#include "screens.h"

namespace {

const std::string unpatched = screens::target("19");
const std::string patched = screens::target("20");

// Without them, the terminal would be descriptor 0 and the target 1, and
// the report would be written over the target's first bytes. (Suites named
// Injected load the fault shim, which only a dynamically linked program
// takes.)
TEST(InjectedHostile, ClosedStandardDescriptorsNeverReachTheTarget) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);

  pty::Outcome outcome = pty::run({.folder = folder.path(),
                                   .typed = "j",
                                   .environment = pty::with_fault("read_error"),
                                   .closed_descriptors = {0, 1}});

  EXPECT_EQ(outcome.exit_status, expected::status::io_error);
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == unpatched)
      << "the target's bytes changed";
}

TEST(Hostile, AReportIntoABrokenPipeKeepsTheStatus) {
  scratch::Folder folder;
  scratch::file("velk1.exe", unpatched, 0444)(folder);

  pty::Outcome outcome = pty::run(
      {.folder = folder.path(), .typed = "j", .output_reader_gone = true});

  EXPECT_EQ(outcome.exit_status, expected::status::cannot_open);
  EXPECT_TRUE(outcome.settings_restored);
}

TEST(Hostile, ASignalIgnoredAtStartStaysIgnored) {
  scratch::Folder folder;

  pty::Outcome outcome = pty::run({.folder = folder.path(),
                                   .typed = "n",
                                   .signal = SIGHUP,
                                   .ignored_signals = {SIGHUP}});

  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.screen, screens::dialogue + screens::declined);
}

// Held back while the dialogue waits, then the end it asks for, once the
// terminal is restored.
TEST(Hostile, ARarelySentSignalEndsTheRunOnceTheTerminalIsRestored) {
  scratch::Folder folder;

  pty::Outcome outcome =
      pty::run({.folder = folder.path(), .typed = "n", .signal = SIGRTMIN + 1});

  EXPECT_EQ(outcome.signal, SIGRTMIN + 1);
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_EQ(outcome.screen, screens::dialogue + screens::declined);
}

// SIGKILL cannot be held back, as an OOM kill or a power cut cannot: the
// one write that carries both bytes is all there is of the change.
TEST(InjectedHostile, AKillAtTheWriteLeavesOneYearOrTheOther) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .typed = "j",
                .environment = pty::with_fault("signal_after_write:9")});

  EXPECT_EQ(outcome.signal, SIGKILL);
  std::string bytes = scratch::read_file(folder.file("velk1.exe"));
  EXPECT_TRUE(bytes == patched || bytes == unpatched)
      << "the site holds " << bytes.substr(screens::site, 2);
}

// Started as a session leader (setsid, a tmux pane's command), as here,
// the program's process group is orphaned, and the kernel stops nobody for
// SIGTSTP: raw mode must come back at once, not at a SIGCONT that never
// comes, so that one key without Enter still answers.
TEST(Hostile, AStopInAnOrphanedGroupLeavesOneKeyToAnswer) {
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo" : "y2kpatch");
    scratch::Folder folder;
    scratch::write_file(folder.file("velk1.exe"), undo ? patched : unpatched);

    pty::Outcome outcome = pty::run({.folder = folder.path(),
                                     .undo = undo,
                                     .typed = "j",
                                     .signal = SIGTSTP});

    EXPECT_EQ(outcome.exit_status, 0);
    // A key typed in the instant the handler has the shell's modes in
    // force would be echoed: only what follows the answer is compared.
    EXPECT_TRUE(outcome.screen.ends_with(
        screens::confirmed + (undo ? screens::undo::undone : screens::patched)))
        << outcome.screen;
    EXPECT_TRUE(outcome.settings_restored);
    EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) ==
                (undo ? unpatched : patched));
  }
}

class ManyOpenDescriptors : public testing::TestWithParam<const char*> {};

// A parent that leaves 1,100 descriptors open gives the terminal a number
// beyond what select() can take: a lone Esc still declines at once, and j
// still patches.
TEST_P(ManyOpenDescriptors, LeaveTheKeyReadAlone) {
  std::string key = GetParam();
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);

  pty::Outcome outcome = pty::run(
      {.folder = folder.path(), .typed = key, .open_descriptors_up_to = 1099});

  bool yes = key == "j";
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.screen,
            screens::dialogue + (yes ? screens::confirmed + screens::patched
                                     : screens::declined));
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) ==
              (yes ? patched : unpatched));
}
INSTANTIATE_TEST_SUITE_P(Keys, ManyOpenDescriptors,
                         testing::Values("\x1b", "j"));

class SignalBetweenTheWrites : public testing::TestWithParam<int> {};

// Held back until both bytes are on the disk, then the end it asks for.
TEST_P(SignalBetweenTheWrites, WaitsForTheSecondByte) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .typed = "j",
                .environment = pty::with_fault("signal_after_write:" +
                                               std::to_string(GetParam()))});

  EXPECT_EQ(outcome.signal, GetParam());
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == patched)
      << "the site holds "
      << scratch::read_file(folder.file("velk1.exe")).substr(screens::site, 2);
}
INSTANTIATE_TEST_SUITE_P(Injected, SignalBetweenTheWrites,
                         testing::Values(SIGTERM, SIGHUP));

// What a program is typed, shows and ends with while a call is held.
struct Program {
  std::string typed;
  std::string screen;
  int exit_status = 0;
};

// A call on velk1.exe that strace holds, what another process does to the
// folder meanwhile, and what each program makes of it: y2kpatch on an
// unpatched file, y2kundo on a patched one.
struct Held {
  const char* name;
  std::string call;  // strace's name for it
  int ms;            // how long it is held
  std::function<void(const scratch::Folder&)> meanwhile;
  Program patch, undo;
  // What is left in the folder, for each program.
  std::function<void(const scratch::Folder&, bool undo)> left;
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
  return out << h.name;
}

// Under strace, which holds the call while the test changes the file; it
// reaches the static program as well as the dynamic one.
class HeldCall : public testing::TestWithParam<std::tuple<Held, bool>> {
 protected:
  void SetUp() override {
    if (!pty::traced("open", 1).empty()) return;
    if (std::getenv("CI") != nullptr) FAIL() << "strace is needed in CI";
    GTEST_SKIP() << "strace missing; scripts/test installs it";
  }
};

TEST_P(HeldCall, IsMetAsTheFolderNowIs) {
  const Held& held = std::get<0>(GetParam());
  bool undo = std::get<1>(GetParam());
  const Program& expected = undo ? held.undo : held.patch;
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), undo ? patched : unpatched);

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .undo = undo,
                .typed = expected.typed,
                .run_under = pty::traced(held.call, held.ms),
                .meanwhile_when = pty::holding(folder.file("trace.txt")),
                .meanwhile = [&] { held.meanwhile(folder); }});

  EXPECT_EQ(outcome.screen, expected.screen);
  EXPECT_EQ(outcome.exit_status, expected.exit_status);
  EXPECT_TRUE(outcome.settings_restored);
  held.left(folder, undo);
}

const std::string undo_asked = screens::undo::heading + screens::undo::patched +
                               screens::undo::question + screens::confirmed;

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, HeldCall,
    testing::Combine(
        testing::Values(
            // Another process empties the file while the write waits: the
            // write then makes it 113,215 bytes of zeros and the pair, which
            // is no supported release, and no success may be said.
            Held{"cut_short_while_the_write_waits",
                 "pwrite64",
                 2000,
                 [](auto& f) { truncate(f.file("velk1.exe").c_str(), 0); },
                 {"j", screens::dialogue + screens::confirmed +
                           screens::patching + screens::wrong_version},
                 {"j", undo_asked + screens::wrong_version},
                 [](auto& f, bool undo) {
                   std::string bytes = scratch::read_file(f.file("velk1.exe"));
                   EXPECT_EQ(bytes.size(), screens::site + 2u);
                   EXPECT_EQ(bytes.substr(screens::site), undo ? "19" : "20");
                 }},
            // Put in place of the file between the look and the open: the
            // open must not wait for a writer that never comes, and finds no
            // file there, as the look would have.
            Held{"fifo_before_the_open",
                 "/^open(at)?$",
                 1500,
                 [](auto& f) {
                   unlink(f.file("velk1.exe").c_str());
                   mkfifo(f.file("velk1.exe").c_str(), 0644);
                 },
                 {"j", screens::dialogue + screens::confirmed},
                 {"", screens::undo::heading + screens::undo::no_target},
                 [](auto& f, bool) {
                   struct stat status;
                   EXPECT_TRUE(stat(f.file("velk1.exe").c_str(), &status) ==
                                   0 &&
                               S_ISFIFO(status.st_mode));
                 }},
            // A second name given to it between the look and the open.
            Held{"link_made_before_the_open",
                 "/^open(at)?$",
                 1500,
                 [](auto& f) {
                   link(f.file("velk1.exe").c_str(),
                        f.file("velk1.bak").c_str());
                 },
                 {"j",
                  screens::dialogue + screens::confirmed +
                      screens::other_names("y2kpatch"),
                  expected::status::cannot_open},
                 {"", screens::undo::heading + screens::other_names("y2kundo"),
                  expected::status::cannot_open},
                 [](auto& f, bool undo) {
                   for (const char* name : {"velk1.exe", "velk1.bak"}) {
                     EXPECT_TRUE(scratch::read_file(f.file(name)) ==
                                 (undo ? patched : unpatched))
                         << name << " changed";
                   }
                 }}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Held, bool>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" +
             (std::get<1>(info.param) ? "y2kundo" : "y2kpatch");
    });

// Every file in the folder and its bytes.
std::map<std::string, std::string> folder_contents(
    const scratch::Folder& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    contents[entry.path().filename()] = scratch::read_file(entry.path());
  return contents;
}

// Standard error opened on a file of the target's names, where a line is
// said there.
struct ErrorsInto {
  const char* name;
  scratch::Setup setup;  // velk1.exe, unpatched for y2kpatch, patched for
                         // y2kundo, is there before it
  pty::Redirect errors;
  bool terminal;    // without one, the line that says it needs one
  int exit_status;  // both programs'
};

std::ostream& operator<<(std::ostream& out, const ErrorsInto& e) {
  return out << e.name;
}

class StandardErrorOntoTheTarget : public testing::TestWithParam<ErrorsInto> {};

// The line is not written where its stream is the target, in any of its
// spellings: appended it would lengthen the file, with "2<>" overwrite its
// header. No file changes by a byte; the exit status still tells.
TEST_P(StandardErrorOntoTheTarget, ChangesNoFile) {
  const ErrorsInto& e = GetParam();
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo" : "y2kpatch");
    scratch::Folder folder;
    scratch::write_file(folder.file("velk1.exe"), undo ? patched : unpatched);
    e.setup(folder);
    auto before = folder_contents(folder);

    int status;
    if (e.terminal) {
      pty::Outcome outcome = pty::run({.folder = folder.path(),
                                       .undo = undo,
                                       .typed = undo ? "" : "j",
                                       .redirects = {e.errors}});
      EXPECT_TRUE(outcome.settings_restored);
      status = outcome.exit_status;
    } else {
      status = pty::run_without_terminal(folder.path(), undo, {e.errors})
                   .exit_status;
    }

    EXPECT_EQ(status, e.exit_status);
    EXPECT_TRUE(folder_contents(folder) == before) << "a file changed";
  }
}

const scratch::Setup nothing_more = [](const scratch::Folder&) {};

INSTANTIATE_TEST_SUITE_P(
    Host, StandardErrorOntoTheTarget,
    testing::Values(ErrorsInto{"appended_without_a_terminal",
                               nothing_more,
                               {STDERR_FILENO, "velk1.exe", true},
                               false,
                               1},
                    ErrorsInto{"over_its_header_without_a_terminal",
                               nothing_more,
                               {STDERR_FILENO, "velk1.exe"},
                               false,
                               1},
                    ErrorsInto{"other_spelling_without_a_terminal",
                               scratch::file("VELK1.EXE", unpatched),
                               {STDERR_FILENO, "VELK1.EXE", true},
                               false,
                               1},
                    ErrorsInto{"two_spellings",
                               [](auto& f) {
                                 scratch::write_file(
                                     f.file("VELK1.EXE"),
                                     scratch::read_file(f.file("velk1.exe")));
                               },
                               {STDERR_FILENO, "VELK1.EXE", true},
                               true,
                               expected::status::cannot_open},
                    // Into the target's other name, which no look matches.
                    ErrorsInto{"second_name",
                               [](auto& f) {
                                 link(f.file("velk1.exe").c_str(),
                                      f.file("velk1.bak").c_str());
                               },
                               {STDERR_FILENO, "velk1.bak", true},
                               true,
                               expected::status::cannot_open}),
    testing::PrintToStringParamName());

// A folder that cannot be read, with the file in it spelt so that only the
// listing finds it.
struct Unreadable {
  const char* name;
  std::function<void(pty::Session&)> adjust;
};

std::ostream& operator<<(std::ostream& out, const Unreadable& u) {
  return out << u.name;
}

class UnreadableFolder : public testing::TestWithParam<Unreadable> {};

// Not the same as no file: y2kundo ends with the open's report, y2kpatch
// keeps its rule that a failure to look is absent; both say why in one line
// on standard error (here the terminal). Under a limit of four descriptors
// the dynamic program has none left for iconv either, and writes the
// umlauts as "?": only what follows its dialogue is compared.
TEST_P(UnreadableFolder, IsSaidAndNeverTakenForNoFile) {
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo" : "y2kpatch");
    scratch::Folder folder;
    std::string bytes = undo ? patched : unpatched;
    scratch::write_file(folder.file("Velk1.Exe"), bytes);
    pty::Session session = {
        .folder = folder.path(), .undo = undo, .typed = undo ? "" : "j"};
    GetParam().adjust(session);

    pty::Outcome outcome = pty::run(session);
    chmod(folder.path().c_str(), 0700);  // for its removal

    std::string line = std::string(undo ? "y2kundo" : "y2kpatch") +
                       ": cannot look for VELK1.EXE here: ";
    std::size_t at = outcome.screen.find(line);
    ASSERT_NE(at, std::string::npos) << outcome.screen;
    std::string said = outcome.screen.substr(at + line.size());
    EXPECT_TRUE(said.size() > 2 && said.find('\n') == said.size() - 1 &&
                said.ends_with("\r\n"))
        << "not one line: " << said;
    EXPECT_TRUE(
        outcome.screen.substr(0, at).ends_with(undo ? "\r\n\r\n" : "Ja\r\n"));
    EXPECT_EQ(outcome.exit_status, undo ? expected::status::cannot_open : 0);
    EXPECT_EQ(outcome.standard_output,
              undo ? screens::report(expected::status::cannot_open) : "");
    EXPECT_TRUE(outcome.settings_restored);
    EXPECT_TRUE(scratch::read_file(folder.file("Velk1.Exe")) == bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Host, UnreadableFolder,
    testing::Values(
        Unreadable{"no_descriptor_left",
                   [](pty::Session& s) { s.descriptor_limit = 4; }},
        // Execute but no read permission: the name is looked for as given
        // and in capitals, but Velk1.Exe could be there all the same.
        Unreadable{"may_not_be_listed",
                   [](pty::Session& s) {
                     chmod(s.folder.c_str(), getuid() == 0 ? 0711 : 0311);
                     s.as_nobody = true;
                   }}),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Injected, UnreadableFolder,
    testing::Values(Unreadable{"server_gone",
                               [](pty::Session& s) {
                                 s.environment =
                                     pty::with_fault("folder_error:" +
                                                     std::to_string(ENOTCONN));
                               }},
                    Unreadable{"stick_died",
                               [](pty::Session& s) {
                                 s.environment = pty::with_fault(
                                     "listing_error:" + std::to_string(EIO));
                               }}),
    testing::PrintToStringParamName());

}  // namespace
