// Hostile starts and signals, on the real program: whatever happens, the
// target keeps every byte but the site, the site holds "19" or "20", and the
// terminal is left as it was found.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

  EXPECT_EQ(outcome.exit_status, 243);
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == unpatched)
      << "the target's bytes changed";
}

TEST(Hostile, AReportIntoABrokenPipeKeepsTheStatus) {
  scratch::Folder folder;
  scratch::file("velk1.exe", unpatched, 0444)(folder);

  pty::Outcome outcome = pty::run(
      {.folder = folder.path(), .typed = "j", .output_reader_gone = true});

  EXPECT_EQ(outcome.exit_status, 232);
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

}  // namespace
