#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "expected.h"
#include "fake_platform.h"
#include "program.h"

namespace {

using expected::site;

struct Target {
  const char* name;
  std::optional<std::string> bytes;
  std::optional<bool> present;
  std::string outcome;  // what follows "Ja"
  std::optional<std::string> bytes_after;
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
  fake::keys = {'j'};

  EXPECT_EQ(y2k::run(), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::confirmed + t.outcome);
  EXPECT_EQ(fake::disk.target, t.bytes_after);
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::standard_output, "");
}

std::string patched_target() {
  std::string bytes = expected::target("19");
  bytes[site] = '2';
  bytes[site + 1] = '0';
  return bytes;
}

const std::string wrong = expected::wrong_version;
const std::string unpatched = expected::target("19");

INSTANTIATE_TEST_SUITE_P(
    Table, TargetState,
    testing::Values(
        Target{"absent", std::nullopt, {}, "", std::nullopt},
        // Hidden, system or a folder: the presence test says no.
        Target{"not_a_normal_file", unpatched, false, "", unpatched},
        Target{"unpatched",
               unpatched,
               {},
               expected::patching + expected::patched,
               patched_target()},
        Target{"patched",
               patched_target(),
               {},
               expected::already_patched,
               patched_target()},
        Target{"one_byte_short",
               expected::target("19", 825618),
               {},
               wrong,
               expected::target("19", 825618)},
        Target{"one_byte_long",
               expected::target("19", 825620),
               {},
               wrong,
               expected::target("19", 825620)},
        Target{"empty", std::string(), {}, wrong, std::string()},
        Target{"half_patched",
               expected::target("29"),
               {},
               wrong,
               expected::target("29")},
        Target{"pair_10",
               expected::target("10"),
               {},
               wrong,
               expected::target("10")},
        Target{"pair_21",
               expected::target("21"),
               {},
               wrong,
               expected::target("21")},
        Target{"pair_91",
               expected::target("91"),
               {},
               wrong,
               expected::target("91")},
        Target{"pair_nul",
               expected::target(std::string(2, '\0')),
               {},
               wrong,
               expected::target(std::string(2, '\0'))},
        // Gone between the presence test and the open: created empty.
        Target{"vanished", std::nullopt, true, wrong, std::string()}),
    testing::PrintToStringParamName());

TEST(Patchit, ASecondRunFindsThePatch) {
  fake::reset();
  fake::disk.target = unpatched;
  fake::keys = {'j'};
  y2k::run();
  fake::screen.clear();
  fake::keys = {'J'};

  EXPECT_EQ(y2k::run(), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::confirmed +
                              expected::already_patched);
}

TEST(Patchit, SaysSuccessOnlyOnceTheBytesAreOnTheDisk) {
  fake::reset();
  fake::disk.target = unpatched;
  fake::keys = {'j'};

  y2k::run();

  std::string before_success =
      expected::dialogue + expected::confirmed + expected::patching;
  EXPECT_EQ(fake::disk.screen_at_sync, before_success.size());
  EXPECT_EQ(fake::disk.unheld_writes, 0);
  EXPECT_FALSE(fake::disk.held);
}

// File operations on an unpatched target, in order: 0 open, 1 length,
// 2 and 3 the reads, 4 the write of both bytes, 5 the sync.
struct Failure {
  const char* name;
  int operation;
  int error;
  std::string screen_after_ja;
  std::string report;
  int status;
};

std::ostream& operator<<(std::ostream& out, const Failure& f) {
  return out << f.name;
}

class FailingOperation : public testing::TestWithParam<Failure> {};

// Whatever fails, the report follows, the channel is closed, and the patch
// site holds "19" or "20", never a mix; the put-back too is made while
// nothing from outside can end the run.
TEST_P(FailingOperation, EndsWithTheReportAndNoHalfPatch) {
  const Failure& f = GetParam();
  fake::reset();
  fake::disk.target = unpatched;
  fake::disk.fail_at = f.operation;
  fake::disk.fail_error = f.error;
  fake::keys = {'j'};

  EXPECT_EQ(y2k::run(), f.status);

  EXPECT_EQ(fake::screen,
            expected::dialogue + expected::confirmed + f.screen_after_ja);
  EXPECT_EQ(fake::standard_output, std::string(f.report, 0, 28) + '\0');
  EXPECT_EQ(fake::standard_output.size(), 29u);
  EXPECT_EQ(*fake::disk.target, unpatched);
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::disk.unheld_writes, 0);
  EXPECT_FALSE(fake::disk.held);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingOperation,
    testing::Values(
        Failure{"open_read_only", 0, -24, "", "TRELLMOOR Runtime Error -024",
                232},
        Failure{"open_no_memory", 0, -12, "", "TRELLMOOR Runtime Error -012",
                244},
        Failure{"length", 1, -13, "", "TRELLMOOR Runtime Error -013", 243},
        Failure{"first_read", 2, -13, "", "TRELLMOOR Runtime Error -013", 243},
        Failure{"second_read_past_end", 3, 90, "",
                "TRELLMOOR Runtime Error  090", 90},
        Failure{"write", 4, -13, expected::patching,
                "TRELLMOOR Runtime Error -013", 243},
        Failure{"write_disk_full", 4, -28, expected::patching,
                "TRELLMOOR Runtime Error -028", 228},
        Failure{"sync", 5, -13, expected::patching,
                "TRELLMOOR Runtime Error -013", 243}),
    testing::PrintToStringParamName());

}  // namespace
