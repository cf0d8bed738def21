#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channels.h"
#include "expected.h"
#include "fake_platform.h"
#include "program.h"

namespace {

using expected::site;
using fake::Call;
using fake::Fault;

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

  EXPECT_EQ(y2k::run(y2k::main_routine), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::confirmed + t.outcome);
  EXPECT_EQ(fake::disk.target, t.bytes_after);
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::standard_output, "");
}

const std::string wrong = expected::wrong_version;
const std::string unpatched = expected::target("19");
const std::string patched = expected::target("20");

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
               patched},
        Target{"patched", patched, {}, expected::already_patched, patched},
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

// One run with a fault; a kill or a power cut ends it where it happens.
struct Ended {
  int status = -1;
  bool crashed = false;
};

Ended run_with_fault(const std::string& bytes, Fault fault, int at,
                     std::optional<Call> call, int error) {
  fake::reset();
  fake::disk.target = bytes;
  fake::disk.fault = fault;
  fake::disk.fault_at = at;
  fake::disk.fault_call = call;
  fake::disk.fail_error = error;
  fake::keys = {'j'};
  Ended ended;
  if (setjmp(fake::crash_point) == 0) {
    ended.status = y2k::run(y2k::main_routine);
  } else {
    ended.crashed = true;
    // The next run starts with no channel open, as a new process would.
    y2k::close_all_channels();
  }
  return ended;
}

// What holds after every run, whatever failed: the disk keeps every byte
// but the site, and the site "19" or "20"; after a report, the old pair;
// after the success line, the new one. A run that ends itself leaves no
// channel open and wrote nothing while an interruption could end it.
void expect_the_rules_hold(const std::string& before, const Ended& ended) {
  const std::string& disk = *fake::disk.target;
  ASSERT_EQ(disk.size(), before.size());
  EXPECT_TRUE(disk.compare(0, site, before, 0, site) == 0 &&
              disk.compare(site + 2, std::string::npos, before, site + 2) == 0)
      << "a byte beside the site changed";
  std::string pair = disk.substr(site, 2);
  EXPECT_TRUE(pair == "19" || pair == "20") << "the site holds " << pair;
  if (ended.crashed) return;
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::disk.unheld_writes, 0);
  EXPECT_FALSE(fake::disk.held);
  bool reported = !fake::standard_output.empty();
  EXPECT_EQ(reported, ended.status != 0);
  if (reported) {
    EXPECT_EQ(fake::standard_output, expected::report(ended.status));
    EXPECT_EQ(pair, before.substr(site, 2)) << "the old pair is not back";
  }
  if (fake::screen.ends_with(expected::patched)) {
    EXPECT_EQ(pair, "20") << "success without the bytes on the disk";
  }
}

// The error a call's failure ends the run with; the presence test's is no
// error at all, just an absent target.
int status_for(Call call, int error) {
  return call == Call::present ? 0 : error & 0xFF;
}

// In SQLite's way: each file call of a run fails in turn, or the run is
// killed or the power cut just before it, until a run meets no fault; a
// failing write or sync also as a full disk.
TEST(FaultLoop, EveryCallFailingOrCutShortKeepsTheRules) {
  for (const std::string& before : {unpatched, patched}) {
    for (Fault fault : {Fault::error, Fault::kill, Fault::power_cut}) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE("site " + before.substr(site, 2) + ", fault " +
                     std::to_string(static_cast<int>(fault)) + " at call " +
                     std::to_string(n));
        Ended ended = run_with_fault(before, fault, n, std::nullopt, 0);
        if (!fake::disk.fault_fired) {
          EXPECT_EQ(ended.status, 0);
          break;
        }
        Call call = fake::disk.calls.back();
        expect_the_rules_hold(before, ended);
        if (fault == Fault::error) {
          EXPECT_EQ(ended.status, status_for(call, fake::error_of(call)));
        }
        if (fault != Fault::error ||
            (call != Call::write && call != Call::sync))
          continue;
        ended = run_with_fault(before, fault, n, std::nullopt, -28);
        expect_the_rules_hold(before, ended);
        EXPECT_EQ(ended.status, 228);
      }
    }
  }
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

  Ended ended = run_with_fault(unpatched, Fault::error, 0, f.call, f.error);

  EXPECT_EQ(ended.status, f.error & 0xFF);
  EXPECT_EQ(fake::screen,
            expected::dialogue + expected::confirmed + f.screen_after_ja);
  EXPECT_EQ(fake::standard_output, expected::report(f.error & 0xFF));
  expect_the_rules_hold(unpatched, ended);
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
