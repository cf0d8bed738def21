// Hostile starts and signals, on the real program: whatever happens, the
// target keeps every byte but the site, the site holds "19" or "20", and the
// terminal is left as it was found.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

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

// Under strace, which holds a call on velk1.exe while the test changes the
// file; it reaches the static program as well as the dynamic one.
class Traced : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!pty::traced("open", 1).empty()) return;
    if (std::getenv("CI") != nullptr) FAIL() << "strace is needed in CI";
    GTEST_SKIP() << "strace missing; scripts/test installs it";
  }
  bool undo() const { return GetParam(); }
  // What each program has said when it asks for its key.
  std::string asked() const {
    return undo() ? screens::undo::heading + screens::undo::patched +
                        screens::undo::question + screens::confirmed
                  : screens::dialogue + screens::confirmed;
  }
};

std::string program_name(const testing::TestParamInfo<bool>& info) {
  return info.param ? "y2kundo" : "y2kpatch";
}

class CutShortWhileTheWriteWaits : public Traced {};

// Another process empties the file while the write waits: the write then
// makes it 113,215 bytes of zeros and the pair, which is no supported
// release, and no success may be said.
TEST_P(CutShortWhileTheWriteWaits, IsAWrongVersionNotASuccess) {
  scratch::Folder folder;
  std::string path = folder.file("velk1.exe");
  scratch::write_file(path, undo() ? patched : unpatched);

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .undo = undo(),
                .typed = "j",
                .run_under = pty::traced("pwrite64", 2000),
                .meanwhile_when = pty::holding(folder.file("trace.txt")),
                .meanwhile = [&] { truncate(path.c_str(), 0); }});

  EXPECT_EQ(outcome.screen, asked() + (undo() ? "" : screens::patching) +
                                screens::wrong_version);
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_TRUE(outcome.settings_restored);
  std::string bytes = scratch::read_file(path);
  EXPECT_EQ(bytes.size(), screens::site + 2u);
  EXPECT_EQ(bytes.substr(screens::site), undo() ? "19" : "20");
}
INSTANTIATE_TEST_SUITE_P(BothPrograms, CutShortWhileTheWriteWaits,
                         testing::Bool(), program_name);

class FifoBeforeTheOpen : public Traced {};

// Put in place of the file between the look and the open: the open must
// not wait for a writer that never comes, and finds no file there, as the
// look would have.
TEST_P(FifoBeforeTheOpen, IsAbsentAndNeverWaits) {
  scratch::Folder folder;
  std::string path = folder.file("velk1.exe");
  scratch::write_file(path, undo() ? patched : unpatched);

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .undo = undo(),
                .typed = undo() ? "" : "j",
                .run_under = pty::traced("/^open(at)?$", 1500),
                .meanwhile_when = pty::holding(folder.file("trace.txt")),
                .meanwhile = [&] {
                  unlink(path.c_str());
                  mkfifo(path.c_str(), 0644);
                }});

  EXPECT_EQ(outcome.screen,
            undo() ? screens::undo::heading + screens::undo::no_target
                   : screens::dialogue + screens::confirmed);
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_TRUE(outcome.settings_restored);
  struct stat status;
  EXPECT_TRUE(stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
}
INSTANTIATE_TEST_SUITE_P(BothPrograms, FifoBeforeTheOpen, testing::Bool(),
                         program_name);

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
