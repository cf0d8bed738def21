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

inline Ended run_with_fault(y2k::Routine routine, const std::string& bytes,
                            Fault fault, int at, std::optional<Call> call,
                            int error) {
  fake::reset();
  fake::disk.target = bytes;
  fake::disk.fault = fault;
  fake::disk.fault_at = at;
  fake::disk.fault_call = call;
  fake::disk.fail_error = error;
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
// the old pair; after the success line, the new one. A run that ends itself
// leaves no channel open and wrote nothing while an interruption could end
// it.
inline void expect_the_rules_hold(const std::string& before,
                                  const std::string& new_pair,
                                  const std::string& success_line,
                                  const Ended& ended) {
  const std::string& disk = *fake::disk.target;
  ASSERT_EQ(disk.size(), before.size());
  EXPECT_TRUE(disk.compare(0, site, before, 0, site) == 0 &&
              disk.compare(site + 2, std::string::npos, before, site + 2) == 0)
      << "a byte beside the site changed";
  std::string pair = disk.substr(site, 2), old_pair = before.substr(site, 2);
  EXPECT_TRUE(pair == old_pair || pair == new_pair)
      << "the site holds " << pair;
  if (ended.crashed) return;
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::disk.unheld_writes, 0);
  EXPECT_FALSE(fake::disk.held);
  bool reported = !fake::standard_output.empty();
  EXPECT_EQ(reported, ended.status != 0);
  if (reported) {
    EXPECT_EQ(fake::standard_output, expected::report(ended.status));
    EXPECT_EQ(pair, old_pair) << "the old pair is not back";
  }
  if (fake::screen.ends_with(success_line)) {
    EXPECT_EQ(pair, new_pair) << "success without the bytes on the disk";
  }
}

// The status a call's failure ends the run with; the presence test's is no
// error at all, just an absent target.
inline int status_for(Call call, int error) {
  return call == Call::present ? 0 : error & 0xFF;
}

// In SQLite's way: each file call of a run fails in turn, or the run is
// killed or the power cut just before it, until a run meets no fault; a
// failing write or sync also as a full disk. Every run keeps the rules.
inline void fail_every_call(y2k::Routine routine, const std::string& before,
                            const std::string& new_pair,
                            const std::string& success_line) {
  for (Fault fault : {Fault::error, Fault::kill, Fault::power_cut}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("site " + before.substr(site, 2) + ", fault " +
                   std::to_string(static_cast<int>(fault)) + " at call " +
                   std::to_string(n));
      Ended ended = run_with_fault(routine, before, fault, n, std::nullopt, 0);
      if (!fake::disk.fault_fired) {
        EXPECT_EQ(ended.status, 0);
        break;
      }
      Call call = fake::disk.calls.back();
      expect_the_rules_hold(before, new_pair, success_line, ended);
      if (fault == Fault::error) {
        EXPECT_EQ(ended.status, status_for(call, fake::error_of(call)));
      }
      if (fault != Fault::error || (call != Call::write && call != Call::sync))
        continue;
      ended = run_with_fault(routine, before, fault, n, std::nullopt, -28);
      expect_the_rules_hold(before, new_pair, success_line, ended);
      EXPECT_EQ(ended.status, 228);
    }
  }
}

}  // namespace fault_loop
