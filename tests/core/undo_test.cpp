/*
 * Runs y2k::undo_routine against a fake disk, keyboard and screen, then compares the screen text,
 * the target's bytes and the exit status with what is expected. The fakes are shared global state,
 * so a test resets them, sets the disk and the keys, and only then runs the routine. A table of
 * cases covers files that stay put; single tests change the file while the question waits or
 * during the write, and the fault loops make the routine's calls fail.
 */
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

namespace undo = expected::undo;
using expected::site;
using fake::Call;
using fake::Fault;

struct Case {
  const char* name;
  // No value means there is no target file, which differs from an empty one; bytes_after reads the
  // same way.
  std::optional<std::string> bytes;
  std::string key;      // empty: none is asked for
  std::string outcome;  // what follows the heading
  std::optional<std::string> bytes_after;
  int status = 0;
  bool read_only = false;
};

// PrintToStringParamName builds the test's name from this output, so a name may hold only letters,
// digits and underscores and must be unique within its instantiation.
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
  // A "j" waits even where no question is expected: a routine that asked anyway would take it, and
  // the count below would be 0 instead of 1.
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

// Rows leave status and read_only at their defaults, so a shared state has to end with status 0 on
// a writable disk.
std::vector<Case> shared_states() {
  std::vector<Case> rows;
  for (const target_states::Undo& s : target_states::undo()) {
    rows.push_back({.name = s.name,
                    .bytes = s.bytes,
                    .key = s.key == 0 ? "" : std::string(1, s.key),
                    .outcome = s.after_heading,
                    .bytes_after = s.bytes_after});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shared, UndoState, testing::ValuesIn(shared_states()),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(Fake, UndoState,
                         testing::Values(Case{
                             .name = "read_only",
                             .bytes = patched,
                             .key = "j",
                             .outcome = undo::patched + question + yes,
                             .bytes_after = patched,
                             .status = expected::status::cannot_open,
                             .read_only = true}),
                         testing::PrintToStringParamName());

// Changed while the question waited: looked at again, and left alone.
TEST(Undo, WritesNothingWhereTheFileChangedWhileItAsked) {
  for (const char* now : {"19", "21"}) {
    fake::reset();
    fake::disk.target = patched;
    fake::keys = {'j'};
    // The hook runs between the first look and the answer, so the screen still says patched before
    // the second look finds another pair.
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

// A look that fails is an open that failed here: -24, status 232.
TEST(FaultLoop, EveryCallOfAnUndoFailingOrCutShortKeepsTheRules) {
  // Going from "19" to "20" changes two bytes: "29" has only the first changed, "10" only the
  // second. Undo has to bring all three back to "19".
  for (const char* pair : {"20", "29", "10"}) {
    fault_loop::fail_every_call(y2k::undo_routine, expected::target(pair), "19",
                                undo::undone, expected::status::cannot_open);
  }
}

TEST(FaultLoop, EveryCallOfAnUndoFailingFromOneOnKeepsTheFirstError) {
  for (const char* pair : {"20", "29", "10"}) {
    fault_loop::fail_every_call_from_then_on(
        y2k::undo_routine, expected::target(pair), "19", undo::undone,
        expected::status::cannot_open);
  }
}

TEST(Undo, SaysNoSuccessWhereTheFileWasCutShortDuringTheWrite) {
  fake::reset();
  fake::disk.target = patched;
  fake::keys = {'j'};
  fake::cut_short_at_the_first_write();

  EXPECT_EQ(y2k::run(y2k::undo_routine), 0);

  EXPECT_EQ(fake::screen, undo::heading + undo::patched + question + yes +
                              expected::wrong_version);
  // "19" did reach its offset, but the file now ends at site + 2 with zeros before it, so the
  // written pair alone must not count as success.
  EXPECT_EQ(fake::disk.target, std::string(site, '\0') + "19");
}

// A FIFO in its place since the look, at the first look or at the one
// after the yes: no file, as the presence test would have said.
TEST(Undo, TakesNoFileAtTheOpenForNone) {
  // In the first round the look itself finds no file, so no question appears and the hook has no
  // part; in the second the file is real until the question waits.
  for (bool after_the_yes : {false, true}) {
    fake::reset();
    fake::disk.target = patched;
    fake::keys = {'j'};
    fake::disk.not_a_file = !after_the_yes;
    fake::while_waiting = [] { fake::disk.not_a_file = true; };

    EXPECT_EQ(y2k::run(y2k::undo_routine), 0);

    EXPECT_EQ(fake::screen,
              undo::heading +
                  (after_the_yes ? undo::patched + question + yes : "") +
                  undo::no_target);
    EXPECT_EQ(fake::disk.target, patched);
    // An open that turns out not to be a file still has to give its handle back.
    EXPECT_EQ(fake::disk.open_handles, 0);
  }
}

}  // namespace
