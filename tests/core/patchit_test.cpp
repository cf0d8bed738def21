#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expected.h"
#include "fake_platform.h"
#include "fault_loop.h"
#include "program.h"
#include "target_states.h"

namespace {

using expected::site;
using fake::Call;
using fake::Fault;

struct Target {
  const char* name;
  std::optional<std::string> bytes = {};
  std::optional<bool> present = {};
  bool not_a_file = false;
  std::string outcome = "";  // what follows "Ja"
  std::optional<std::string> bytes_after = {};
};

std::ostream& operator<<(std::ostream& out, const Target& t) {
  return out << t.name;
}

class TargetState : public testing::TestWithParam<Target> {};

TEST_P(TargetState, ShowsItsOutcomeAndLeavesTheRightBytes) {
  const Target& t = GetParam();
  fake::reset();
  fake::disk.target = t.bytes;
  fake::disk.present = t.present;
  fake::disk.not_a_file = t.not_a_file;
  fake::keys = {'j'};

  EXPECT_EQ(y2k::run(y2k::main_routine), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::confirmed + t.outcome);
  EXPECT_EQ(fake::disk.target, t.bytes_after);
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::standard_output, "");
}

const std::string wrong = expected::wrong_version;
const std::string unpatched = expected::target("19");
const std::string patched = expected::target("20");

// The fake's disk knows no names: a spelling is one more run of its row.
std::vector<Target> shared_states() {
  std::vector<Target> rows;
  for (const target_states::Patch& s : target_states::patch()) {
    // A folder in the file's place: the presence test says no.
    rows.push_back({.name = s.name,
                    .bytes = s.bytes,
                    .present = s.folder ? std::optional(false) : std::nullopt,
                    .outcome = s.after_yes,
                    .bytes_after = s.bytes_after});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shared, TargetState,
                         testing::ValuesIn(shared_states()),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Fake, TargetState,
    testing::Values(
        // Hidden, system or a folder: the presence test says no.
        Target{.name = "not_a_normal_file",
               .bytes = unpatched,
               .present = false,
               .bytes_after = unpatched},
        // Gone between the presence test and the open: created empty.
        Target{.name = "vanished",
               .present = true,
               .outcome = wrong,
               .bytes_after = std::string()},
        // A FIFO in its place since the look: no file, as the look would
        // have said.
        Target{.name = "no_file_at_the_open",
               .bytes = unpatched,
               .not_a_file = true,
               .bytes_after = unpatched}),
    testing::PrintToStringParamName());

TEST(Patchit, ASecondRunFindsThePatch) {
  fake::reset();
  fake::disk.target = unpatched;
  fake::keys = {'j'};
  y2k::run(y2k::main_routine);
  fake::screen.clear();
  fake::keys = {'J'};

  EXPECT_EQ(y2k::run(y2k::main_routine), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::confirmed +
                              expected::already_patched);
}

TEST(Patchit, SaysSuccessOnlyOnceTheBytesAreOnTheDisk) {
  fake::reset();
  fake::disk.target = unpatched;
  fake::keys = {'j'};

  y2k::run(y2k::main_routine);

  std::string before_success =
      expected::dialogue + expected::confirmed + expected::patching;
  EXPECT_EQ(fake::disk.screen_at_sync, before_success.size());
  EXPECT_EQ(fake::disk.unheld_writes, 0);
  EXPECT_FALSE(fake::disk.held);
}

// A look that fails is absent here: nothing more is said, status 0.
TEST(FaultLoop, EveryCallFailingOrCutShortKeepsTheRules) {
  for (const std::string& before : {unpatched, patched}) {
    fault_loop::fail_every_call(y2k::main_routine, before, "20",
                                expected::patched, 0);
  }
}

TEST(FaultLoop, EveryCallFailingFromOneOnKeepsTheRulesAndTheFirstError) {
  for (const std::string& before : {unpatched, patched}) {
    fault_loop::fail_every_call_from_then_on(y2k::main_routine, before, "20",
                                             expected::patched, 0);
  }
}

// Another process empties the file while the write waits: the write then
// lengthens it to the site and the pair, which is no release.
TEST(Patchit, SaysNoSuccessWhereTheFileWasCutShortDuringTheWrite) {
  fake::reset();
  fake::disk.target = unpatched;
  fake::keys = {'j'};
  fake::cut_short_at_the_first_write();

  EXPECT_EQ(y2k::run(y2k::main_routine), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::confirmed +
                              expected::patching + expected::wrong_version);
  EXPECT_EQ(fake::disk.target, std::string(site, '\0') + "20");
  EXPECT_EQ(fake::disk.open_handles, 0);
}

// The failures worth reading by name: the screen they leave, and the
// report.
struct Failure {
  const char* name;
  Call call;
  int error;
  std::string screen_after_ja;
};

std::ostream& operator<<(std::ostream& out, const Failure& f) {
  return out << f.name;
}

class FailingCall : public testing::TestWithParam<Failure> {};

TEST_P(FailingCall, EndsWithTheReportAndTheOldPair) {
  const Failure& f = GetParam();

  fault_loop::Ended ended = fault_loop::run_with_fault(
      y2k::main_routine, unpatched,
      {.fault = Fault::error, .call = f.call, .error = f.error});

  EXPECT_EQ(ended.status, f.error & 0xFF);
  EXPECT_EQ(fake::screen,
            expected::dialogue + expected::confirmed + f.screen_after_ja);
  EXPECT_EQ(fake::standard_output, expected::report(f.error & 0xFF));
  fault_loop::expect_the_rules_hold(unpatched, "20", expected::patched, ended);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingCall,
    testing::Values(
        Failure{"open_read_only", Call::open, -24, ""},
        Failure{"open_no_memory", Call::open, -12, ""},
        Failure{"length", Call::length, -13, ""},
        Failure{"read", Call::read, -13, ""},
        Failure{"read_past_end", Call::read, 90, ""},
        Failure{"write", Call::write, -13, expected::patching},
        // Short: the first byte taken, and put back.
        Failure{"write_disk_full", Call::write, -28, expected::patching},
        // The new pair reached the disk, unconfirmed: the old one goes
        // back, synced.
        Failure{"sync", Call::sync, -13, expected::patching},
        Failure{"sync_disk_full", Call::sync, -28, expected::patching}),
    testing::PrintToStringParamName());

}  // namespace
