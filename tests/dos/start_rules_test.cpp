// The start decisions DOSBox cannot be made to meet: DOS before 2.0, and
// less memory than the program needs.
#include "start_rules.h"

#include <gtest/gtest.h>

namespace {

using dos::Start;

struct Case {
  uint16_t version, given, needed;
  Start verdict;
};

TEST(StartVerdict, EndsOnDos1AndWithoutMemoryElseRuns) {
  const Case cases[] = {
      {0x0000, 0x1000, 0x0300, Start::end_at_once},  // DOS 1 answers 0
      {0x0114, 0x1000, 0x0300, Start::end_at_once},
      {0x0200, 0x1000, 0x0300, Start::run},
      {0x0500, 0x0300, 0x0300, Start::run},  // exactly enough
      {0x0500, 0x02FF, 0x0300, Start::out_of_memory},
      {0x0100, 0x0010, 0x0300, Start::end_at_once},  // the version comes first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::start_verdict(c.version, c.given, c.needed), c.verdict)
        << std::hex << c.version << " " << c.given;
  }
}

}  // namespace
