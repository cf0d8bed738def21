#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "expected.h"
#include "fake_platform.h"
#include "fault_loop.h"
#include "program.h"

namespace {

namespace undo = expected::undo;
using expected::site;
using fake::Call;
using fake::Fault;

struct Case {
  const char* name;
  std::optional<std::string> bytes;
  std::string key;      // empty: none is asked for
  std::string outcome;  // what follows the heading
  std::optional<std::string> bytes_after;
  int status = 0;
  bool read_only = false;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

class UndoState : public testing::TestWithParam<Case> {};

// It looks before it asks, read only: no file is made, and a file is
// opened for writing only after a yes.
TEST_P(UndoState, SaysWhatItFoundAndLeavesTheRightBytes) {
  const Case& c = GetParam();
  fake::reset();
  fake::disk.target = c.bytes;
  fake::disk.read_only = c.read_only;
  for (char k : c.key) fake::keys.push_back(static_cast<unsigned char>(k));
  bool asked = !c.key.empty();
  if (!asked) fake::keys = {'j'};

  EXPECT_EQ(y2k::run(y2k::undo_routine), c.status);

  EXPECT_EQ(fake::screen, undo::heading + c.outcome);
  EXPECT_EQ(fake::disk.target, c.bytes_after);
  EXPECT_EQ(fake::keys.size(), asked ? 0u : 1u) << "a key was read";
  if (c.key != "j" && c.key != "J") {
    EXPECT_EQ(fake::disk.opens_for_writing, 0);
  }
  EXPECT_EQ(fake::disk.open_handles, 0);
  EXPECT_EQ(fake::standard_output,
            c.status == 0 ? "" : expected::report(c.status));
}

const std::string unpatched = expected::target("19");
const std::string patched = expected::target("20");
const std::string question = undo::question;
const std::string yes = expected::confirmed;

INSTANTIATE_TEST_SUITE_P(
    Table, UndoState,
    testing::Values(
        Case{"patched", patched, "j",
             undo::patched + question + yes + undo::undone, unpatched},
        Case{"patched_capital_j", patched, "J",
             undo::patched + question + yes + undo::undone, unpatched},
        Case{"half_29", expected::target("29"), "j",
             undo::half_patched + question + yes + undo::undone, unpatched},
        Case{"half_10", expected::target("10"), "j",
             undo::half_patched + question + yes + undo::undone, unpatched},
        Case{"declined", patched, "n",
             undo::patched + question + expected::declined, patched},
        Case{"unpatched", unpatched, "", undo::not_patched, unpatched},
        Case{"pair_21", expected::target("21"), "", expected::wrong_version,
             expected::target("21")},
        Case{"one_byte_short", expected::target("20", 825618), "",
             expected::wrong_version, expected::target("20", 825618)},
        Case{"absent", std::nullopt, "", undo::no_target, std::nullopt},
        Case{"read_only", patched, "j", undo::patched + question + yes, patched,
             232, true}),
    testing::PrintToStringParamName());

// Changed while the question waited: looked at again, and left alone.
TEST(Undo, WritesNothingWhereTheFileChangedWhileItAsked) {
  for (const char* now : {"19", "21"}) {
    fake::reset();
    fake::disk.target = patched;
    fake::keys = {'j'};
    fake::while_waiting = [now] { fake::disk.target = expected::target(now); };

    EXPECT_EQ(y2k::run(y2k::undo_routine), 0);

    EXPECT_EQ(fake::screen, undo::heading + undo::patched + question + yes +
                                expected::wrong_version);
    EXPECT_EQ(fake::disk.target, expected::target(now));
  }
}

TEST(Undo, SaysSoWhereTheFileWentWhileItAsked) {
  fake::reset();
  fake::disk.target = patched;
  fake::keys = {'j'};
  fake::while_waiting = [] { fake::disk.target.reset(); };

  EXPECT_EQ(y2k::run(y2k::undo_routine), 0);

  EXPECT_EQ(fake::screen,
            undo::heading + undo::patched + question + yes + undo::no_target);
  EXPECT_FALSE(fake::disk.target.has_value()) << "a file was made";
}

TEST(FaultLoop, EveryCallOfAnUndoFailingOrCutShortKeepsTheRules) {
  for (const char* pair : {"20", "29", "10"}) {
    fault_loop::fail_every_call(y2k::undo_routine, expected::target(pair), "19",
                                undo::undone);
  }
}

}  // namespace
