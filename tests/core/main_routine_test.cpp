#include <gtest/gtest.h>

#include "expected.h"
#include "fake_platform.h"
#include "program.h"

namespace {

class MainRoutine : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    fake::reset();
    fake::disk.target = expected::target("19");
  }
};

class Confirming : public MainRoutine {};
class Declining : public MainRoutine {};

TEST_P(Confirming, ShowsJaOnThePromptRowAndPatches) {
  fake::keys = {static_cast<unsigned char>(GetParam())};

  EXPECT_EQ(y2k::run(y2k::main_routine), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::confirmed +
                              expected::patching + expected::patched);
  EXPECT_EQ(fake::disk.target->substr(expected::site, 2), "20");
}
INSTANTIATE_TEST_SUITE_P(Keys, Confirming, testing::Values('j', 'J'));

// The key itself is never shown, and the target is not even looked for.
TEST_P(Declining, SaysNeinBeepsAndLeavesTheTargetAlone) {
  fake::keys = {static_cast<unsigned char>(GetParam())};

  EXPECT_EQ(y2k::run(y2k::main_routine), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::declined);
  EXPECT_TRUE(fake::disk.calls.empty());
  EXPECT_EQ(*fake::disk.target, expected::target("19"));
}
// Code 0 stands for every key without a character: cursor and function
// keys, Alt combinations and Ctrl-Break. 3 is Ctrl-C; 0xA4 is ñ, whose
// upper case is outside ASCII.
INSTANTIATE_TEST_SUITE_P(Keys, Declining,
                         testing::Values('n', 'N', 'y', 'Y', '\r', ' ', 27, 0,
                                         3, 'k', 0xA4));

TEST(MainRoutineRun, TakesOnlyTheFirstKeyAndAsksOnce) {
  fake::reset();
  fake::keys = {'n', 'j', 'j'};

  EXPECT_EQ(y2k::run(y2k::main_routine), 0);

  EXPECT_EQ(fake::screen, expected::dialogue + expected::declined);
  EXPECT_EQ(fake::keys.size(), 2u);
}

}  // namespace
