// Y2KPATCH.COM and Y2KUNDO.COM on an 8086 and a 286, in DOSBox-X for node
// (dosbox_x.mjs) with its normal core: the start's processor test ends
// the run with one line and status 255, before anything else is touched.
// On a 386, the same run shows the dialogue, so that the test is seen to
// reach the programs. SCREEN.COM (screen_copy.S) keeps the screen before
// and after each run, the latter with the status from LEVEL.BAT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "expected.h"
#include "level_batch.h"
#include "scratch.h"
#include "start_texts.h"
#include "text_screen.h"

namespace {

struct Case {
  const char* program;
  const char* cputype;
  bool runs;  // a 386: the dialogue, answered j
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.program << "_" << c.cputype;
}

// A screen as SCREEN.COM keeps it: 2,000 cells of character and attribute,
// the cursor's column and row, and its command tail.
struct Shot {
  std::string cells;
  int column, row;
  std::string tail;
};

constexpr std::size_t cells_size = 4000, shot_size = cells_size + 2 + 128;

Shot shot(const std::string& shots, std::size_t index) {
  std::string s = shots.substr(index * shot_size, shot_size);
  std::size_t tail = cells_size + 2;
  std::size_t length = static_cast<unsigned char>(s[tail]);
  return {s.substr(0, cells_size), static_cast<unsigned char>(s[cells_size]),
          static_cast<unsigned char>(s[cells_size + 1]),
          s.substr(tail + 1, length)};
}

// A screen of the batch's own rows first, as DOSBox-X's CLS may break off
// its run when the machine is busy; the cursor is then on the last row.
std::string batch(const std::string& program) {
  std::string lines = "@ECHO OFF\r\n";
  for (int row = 1; row < text_screen::height; ++row)
    lines += "ECHO Row " + std::to_string(row) + " of the screen before\r\n";
  return lines + "SCREEN\r\n" + program +
         "\r\n"
         "CALL LEVEL SCREEN\r\n"
         "ECHO end> END.TXT\r\n";
}

// Why DOSBox-X cannot run here; empty where it can.
std::string missing() {
  if (std::system("command -v node > /dev/null") != 0)
    return "node is missing; scripts/test installs it";
  std::string package = std::string(DOS_TESTS) + "/node_modules/emulators";
  if (std::system(("test -d '" + package + "'").c_str()) != 0)
    return package + " is missing; scripts/install-test-deps installs it";
  return "";
}

class OldProcessor : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string why = missing();
    if (why.empty()) return;
    if (std::getenv("CI") != nullptr) FAIL() << why;
    GTEST_SKIP() << why;
  }
};

TEST_P(OldProcessor, SaysItsOneLineAndTouchesNothingElse) {
  const Case& c = GetParam();
  bool patch = std::string(c.program) == "Y2KPATCH";
  std::string before = expected::target(patch ? "19" : "20");
  scratch::Folder folder;
  scratch::write_file(folder.file(std::string(c.program) + ".COM"),
                      scratch::read_file(patch ? Y2KPATCH_COM : Y2KUNDO_COM));
  scratch::write_file(folder.file("SCREEN.COM"),
                      scratch::read_file(SCREEN_COM));
  scratch::write_file(folder.file("VELK1.EXE"), before);
  scratch::write_file(folder.file("LEVEL.BAT"), level_batch());
  scratch::write_file(folder.file("RUN.BAT"), batch(c.program));

  std::string command = "node '" + std::string(DOS_TESTS) + "/dosbox_x.mjs' '" +
                        folder.path() + "' " + c.cputype + (c.runs ? " j" : "");
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string shots = scratch::read_file(folder.file("SCREENS.BIN"));
  ASSERT_EQ(shots.size(), 2 * shot_size) << "SCREEN.COM did not run twice";
  Shot first = shot(shots, 0), last = shot(shots, 1);

  std::string want_cells;
  int want_row, want_column;
  if (c.runs) {
    std::string shown =
        patch ? expected::dialogue + expected::confirmed + expected::patching +
                    expected::patched
              : expected::undo::heading + expected::undo::patched +
                    expected::undo::question + expected::confirmed +
                    expected::undo::undone;
    text_screen::Screen want = text_screen::render(shown);
    want_cells = text_screen::cells(want);
    want_row = want.row;
    want_column = want.column;
  } else {
    // The one line at the cursor, and the cursor on the next row, for which
    // the screen moves up one, and the new row is blank as the old.
    const std::string line = Y2K_NEEDS_A_386;
    std::string drawn = first.cells;
    for (std::size_t i = 0; i < line.size(); ++i)
      drawn[(first.row * 80 + i) * 2] = line[i];
    ASSERT_EQ(first.row, text_screen::height - 1);
    std::size_t row_size = 160, last_row = first.row * row_size;
    want_cells = drawn.substr(row_size) + first.cells.substr(last_row);
    want_row = first.row;
    want_column = 0;
  }
  EXPECT_EQ(text_screen::characters(last.cells),
            text_screen::characters(want_cells));
  EXPECT_TRUE(last.cells == want_cells) << "the attributes differ";
  EXPECT_EQ(last.row, want_row);
  EXPECT_EQ(last.column, want_column);
  EXPECT_EQ(last.tail, c.runs ? " 0" : " 255");

  std::string after = scratch::read_file(folder.file("VELK1.EXE"));
  std::string want_after =
      !c.runs ? before : expected::target(patch ? "20" : "19");
  EXPECT_TRUE(after == want_after) << "the target's bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Processors, OldProcessor,
                         testing::Values(Case{"Y2KPATCH", "8086", false},
                                         Case{"Y2KUNDO", "8086", false},
                                         Case{"Y2KPATCH", "286", false},
                                         Case{"Y2KUNDO", "286", false},
                                         Case{"Y2KPATCH", "386", true},
                                         Case{"Y2KUNDO", "386", true}),
                         testing::PrintToStringParamName());

}  // namespace
