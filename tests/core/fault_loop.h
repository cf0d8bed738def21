// Runs of a program's routine on the fake with one fault each, and the
// rules every such run keeps, for the tests of both programs.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channels.h"
#include "expected.h"
#include "fake_platform.h"
#include "program.h"

namespace fault_loop {

using expected::site;
using fake::Call;
using fake::Fault;

// How a run ended: a kill or a power cut ends it where it happens.
struct Ended {
  int status = -1;
  bool crashed = false;
};

// How the fault meets the run's file calls.
struct Faults {
  Fault fault = Fault::none;
  int at = 0;                     // the call's number, from 1
  std::optional<Call> call = {};  // else the first call of this kind
  int error = 0;                  // what it returns; 0: its own
  bool persistent = false;        // every call from there on fails
  bool disk_full = false;         // a failing write or sync as -28
};

inline Ended run_with_fault(y2k::Routine routine, const std::string& bytes,
                            const Faults& faults) {
  fake::reset();
  fake::disk.target = bytes;
  fake::disk.fault = faults.fault;
  fake::disk.countdown = faults.at - 1;
  fake::disk.fault_call = faults.call;
  fake::disk.fail_error = faults.error;
  fake::disk.persistent = faults.persistent;
  fake::disk.disk_full = faults.disk_full;
  fake::keys = {'j'};
  Ended ended;
  if (setjmp(fake::crash_point) == 0) {
    ended.status = y2k::run(routine);
  } else {
    ended.crashed = true;
    // The next run starts with no channel open, as a new process would.
    y2k::close_all_channels();
  }
  return ended;
}

// What holds after every run, whatever failed: the disk keeps every byte
// but the site, and the site the old pair or the new one; after a report,
// the old pair; after the success line, the new one. A run that ends
// itself leaves no channel open and wrote nothing while an interruption
// could end it. Where the put-back can fail too (a disk that died between
// the write and the put-back), a report may leave any pair: nothing more
// could be done.
inline void expect_the_rules_hold(const std::string& before,
                                  const std::string& new_pair,
                                  const std::string& success_line,
                                  const Ended& ended,
                                  bool put_back_can_fail = false) {
  const std::string& disk = *fake::disk.target;
  ASSERT_EQ(disk.size(), before.size());
  EXPECT_TRUE(disk.compare(0, site, before, 0, site) == 0 &&
              disk.compare(site + 2, std::string::npos, before, site + 2) == 0)
      << "a byte beside the site changed";
  std::string pair = disk.substr(site, 2), old_pair = before.substr(site, 2);
  bool reported = !fake::standard_output.empty();
  if (!(put_back_can_fail && reported)) {
    EXPECT_TRUE(pair == old_pair || pair == new_pair)
        << "the site holds " << pair;
  }
  if (ended.crashed) return;
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::disk.unheld_writes, 0);
  EXPECT_FALSE(fake::disk.held);
  EXPECT_EQ(reported, ended.status != 0);
  if (reported) {
    EXPECT_EQ(fake::standard_output, expected::report(ended.status));
    if (!put_back_can_fail) {
      EXPECT_EQ(pair, old_pair) << "the old pair is not back";
    }
  }
  if (fake::screen.ends_with(success_line)) {
    EXPECT_EQ(pair, new_pair) << "success without the bytes on the disk";
  }
}

// The status the first failure ends the run with: a look that fails
// ends it with failed_look (y2kpatch takes it for absent, y2kundo for an
// open that failed), any other call with its error.
inline int status_of_first_failure(int failed_look) {
  if (fake::disk.failed_call == Call::present) return failed_look;
  return fake::disk.first_error & 0xFF;
}

// In SQLite's way: each file call of a run fails in turn, or the run is
// killed or the power cut just before it, until a run meets no fault; a
// failing write or sync also as a full disk. Every run keeps the rules,
// and a failure ends it with that failure's status.
inline void fail_every_call(y2k::Routine routine, const std::string& before,
                            const std::string& new_pair,
                            const std::string& success_line, int failed_look) {
  for (Fault fault : {Fault::error, Fault::kill, Fault::power_cut}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("site " + before.substr(site, 2) + ", " +
                   fake::name_of(fault) + " at call " + std::to_string(n));
      Ended ended = run_with_fault(routine, before, {.fault = fault, .at = n});
      if (!fake::disk.fault_fired) {
        EXPECT_EQ(ended.status, 0);
        break;
      }
      Call call = *fake::disk.failed_call;
      expect_the_rules_hold(before, new_pair, success_line, ended);
      if (fault == Fault::error) {
        EXPECT_EQ(ended.status, status_of_first_failure(failed_look));
      }
      if (fault != Fault::error || (call != Call::write && call != Call::sync))
        continue;
      ended = run_with_fault(routine, before,
                             {.fault = fault, .at = n, .error = -28});
      expect_the_rules_hold(before, new_pair, success_line, ended);
      EXPECT_EQ(ended.status, expected::status::disk_full);
    }
  }
}

// SQLite's persistent mode: from call n on, every file call fails, the
// put-back's too; and the same with the write and the sync failing as a
// full disk. The rules hold, bar the pair after a report, and the report
// is the first failure's, not the put-back's.
inline void fail_every_call_from_then_on(y2k::Routine routine,
                                         const std::string& before,
                                         const std::string& new_pair,
                                         const std::string& success_line,
                                         int failed_look) {
  for (bool disk_full : {false, true}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("site " + before.substr(site, 2) + ", from call " +
                   std::to_string(n) + (disk_full ? " on, disk full" : " on"));
      Ended ended = run_with_fault(routine, before,
                                   {.fault = Fault::error,
                                    .at = n,
                                    .persistent = true,
                                    .disk_full = disk_full});
      if (!fake::disk.fault_fired) {
        EXPECT_EQ(ended.status, 0);
        break;
      }
      expect_the_rules_hold(before, new_pair, success_line, ended, true);
      EXPECT_EQ(ended.status, status_of_first_failure(failed_look));
    }
  }
}

}  // namespace fault_loop
