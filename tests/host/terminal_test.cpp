// The dialogue at a real terminal: keys, typeahead, signals, locales, and
// no terminal at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "expected.h"
#include "pty_run.h"
#include "scratch.h"
#include "screens.h"

namespace {

struct Key {
  const char* name;
  std::string typed;
  bool confirms;
};

std::ostream& operator<<(std::ostream& out, const Key& k) {
  return out << k.name;
}

class KeyPress : public testing::TestWithParam<Key> {};

// Each key is taken whole, never echoed, and nothing of it is left for the
// shell; only j and J confirm.
TEST_P(KeyPress, IsConsumedWholeAndDecides) {
  const Key& key = GetParam();
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), screens::target("19"));

  pty::Outcome outcome =
      pty::run({.folder = folder.path(), .typed = key.typed});

  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(
      outcome.screen,
      screens::dialogue + (key.confirms ? screens::confirmed + screens::patched
                                        : screens::declined));
  EXPECT_EQ(outcome.left_in_input, "");
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_EQ(outcome.standard_output, "");
  EXPECT_EQ(scratch::read_file(folder.file("velk1.exe")),
            screens::target(key.confirms ? "20" : "19"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyPress,
    testing::Values(
        Key{"j", "j", true}, Key{"J", "J", true}, Key{"n", "n", false},
        Key{"Y", "Y", false}, Key{"enter", "\r", false},
        Key{"space", " ", false}, Key{"lone_esc", "\x1b", false},
        Key{"cursor_up", "\x1b[A", false},
        Key{"shift_cursor", "\x1b[1;2A", false}, Key{"f1_ss3", "\x1bOP", false},
        Key{"f5", "\x1b[15~", false}, Key{"f1_linux_console", "\x1b[[A", false},
        Key{"alt_j", "\x1bj", false}, Key{"alt_cursor", "\x1b\x1b[A", false},
        Key{"ctrl_c", "\x03", false}, Key{"ctrl_z", "\x1a", false},
        Key{"ctrl_backslash", "\x1c", false}, Key{"umlaut", "ü", false},
        Key{"euro", "€", false},
        // Left on by another program: read to their end all the same.
        Key{"x10_mouse", "\x1b[M !!", false},
        Key{"x10_mouse_high", "\x1b[M\xe0\xff\xff", false},
        Key{"bracketed_paste", "\x1b[200~jj\x1b[x\x1b[201~", false},
        Key{"osc_to_bel", "\x1b]11;rgb:0000/0000/0000\a", false},
        Key{"dcs_to_st", "\x1bP1$r0m\x1b\\", false}),
    testing::PrintToStringParamName());

struct KeyInCharacterSet {
  const char* name;
  std::string locale;     // the variable that names the character set
  std::string typed;      // one character, in that character set, and more
  std::string left = "";  // what must be left of it for the shell
};

std::ostream& operator<<(std::ostream& out, const KeyInCharacterSet& k) {
  return out << k.name;
}

class KeyInCharacterSets : public testing::TestWithParam<KeyInCharacterSet> {};

// Read to the end of its character, whatever the character set, so that
// no byte of it is left for the shell.
TEST_P(KeyInCharacterSets, IsReadToItsLastByte) {
  const KeyInCharacterSet& key = GetParam();
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), screens::target("19"));

  pty::Outcome outcome = pty::run({.folder = folder.path(),
                                   .typed = key.typed,
                                   .environment = {key.locale, "TERM=xterm"}});

  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_TRUE(outcome.screen.ends_with(screens::prompt + screens::declined));
  EXPECT_EQ(outcome.left_in_input, key.left);
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_EQ(scratch::read_file(folder.file("velk1.exe")),
            screens::target("19"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyInCharacterSets,
    testing::Values(
        KeyInCharacterSet{"utf8_with_suffix", "LANG=de_DE.UTF-8//TRANSLIT",
                          "ä"},
        KeyInCharacterSet{"euc_jp", "LC_ALL=ja_JP.EUC-JP", "\xa4\xa2"},  // あ
        // JIS X 0212 behind its prefix 0x8F, which musl takes for invalid.
        KeyInCharacterSet{"euc_jp_three_bytes", "LC_ALL=ja_JP.EUC-JP",
                          "\x8f\xb0\xa1"},
        KeyInCharacterSet{"latin1", "LC_ALL=de_DE.ISO-8859-1", "\xe4"},
        // Unknown to iconv: read as UTF-8, the likeliest, and no further.
        KeyInCharacterSet{"unknown", "LC_ALL=de_DE.NO-SUCH-SET", "ä"},
        KeyInCharacterSet{"unknown_before_a_key_typed_ahead",
                          "LC_ALL=de_DE.NO-SUCH-SET", "äj", "j"}),
    testing::PrintToStringParamName());

TEST(Terminal, TakesAKeyTypedBeforeTheProgramStarted) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), screens::target("19"));

  pty::Outcome outcome =
      pty::run({.folder = folder.path(), .typed_ahead = "j"});

  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(screens::from_clear(outcome.screen),
            screens::dialogue + screens::confirmed + screens::patched);
  EXPECT_EQ(scratch::read_file(folder.file("velk1.exe")),
            screens::target("20"));
}

TEST(Terminal, WritesUtf8WhereTheLocaleIsPlainAscii) {
  scratch::Folder folder;

  pty::Outcome outcome = pty::run({.folder = folder.path(),
                                   .typed = "n",
                                   .environment = {"LANG=C", "TERM=xterm"}});

  EXPECT_EQ(outcome.screen, screens::dialogue + screens::declined);
}

// The texts as the program writes them in a character set it cannot use:
// plain ASCII, "?" for the rest.
std::string as_in_an_unknown_set(const std::string& transcript) {
  const std::string mark = "<clear>";
  std::string shown = screens::clear;
  for (unsigned char c : transcript.substr(mark.size()))
    shown += c < 0x80 ? static_cast<char>(c) : '?';
  return shown;
}

class UnusableCharacterSet : public testing::TestWithParam<std::string> {};

// No terminal speaks a set that does not keep ASCII as it is: UTF-16 and
// UTF-32 would reach it with NULs, EBCDIC as other bytes, UTF-7 as
// "f+APw-r". Each is taken for an unknown one.
TEST_P(UnusableCharacterSet, IsTakenForAnUnknownOne) {
  scratch::Folder folder;

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .typed = "n",
                .environment = {"LANG=de_DE." + GetParam(), "TERM=xterm"}});

  EXPECT_EQ(outcome.screen,
            as_in_an_unknown_set(expected::dialogue + expected::declined));
  EXPECT_EQ(outcome.exit_status, 0);
}
INSTANTIATE_TEST_SUITE_P(Table, UnusableCharacterSet,
                         testing::Values("NO-SUCH-SET", "UTF-16", "UTF-16LE",
                                         "UTF-32", "UCS-2", "UCS-4", "IBM037",
                                         "UTF-7"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

struct Term {
  const char* name;
  std::vector<std::string> environment;
};

std::ostream& operator<<(std::ostream& out, const Term& t) {
  return out << t.name;
}

class TerminalThatCannotClear : public testing::TestWithParam<Term> {};

// dumb, no TERM to say what the terminal can, or one not known to take
// the ANSI clear (a VT52's is ESC H ESC J, an ADM-3A's Ctrl-Z): no escape
// sequence at all, and the dialogue on a fresh line in place of a cleared
// screen.
TEST_P(TerminalThatCannotClear, GetsNoEscapeSequence) {
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo" : "y2kpatch");
    scratch::Folder folder;
    scratch::write_file(folder.file("velk1.exe"), screens::target("19"));

    pty::Outcome outcome = pty::run({.folder = folder.path(),
                                     .undo = undo,
                                     .typed = undo ? "" : "n",
                                     .environment = GetParam().environment});

    std::string said =
        undo ? expected::undo::heading + expected::undo::not_patched
             : expected::dialogue + expected::declined;
    EXPECT_EQ(outcome.screen,
              "\r\n" + screens::utf8(said.substr(std::size("<clear>") - 1)));
    EXPECT_EQ(outcome.screen.find('\x1b'), std::string::npos);
    EXPECT_EQ(outcome.exit_status, 0);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalThatCannotClear,
    testing::Values(Term{"dumb", {"LANG=C.UTF-8", "TERM=dumb"}},
                    Term{"none", {"LANG=C.UTF-8"}},
                    Term{"empty", {"LANG=C.UTF-8", "TERM="}},
                    Term{"vt52", {"LANG=C.UTF-8", "TERM=vt52"}},
                    Term{"adm3a", {"LANG=C.UTF-8", "TERM=adm3a"}},
                    Term{"unknown", {"LANG=C.UTF-8", "TERM=no-such-terminal"}}),
    testing::PrintToStringParamName());

class TerminalThatClears : public testing::TestWithParam<std::string> {};

// The terminals and emulators that take the ANSI clear keep it.
TEST_P(TerminalThatClears, GetsTheAnsiClear) {
  scratch::Folder folder;

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .typed = "n",
                .environment = {"LANG=C.UTF-8", "TERM=" + GetParam()}});

  EXPECT_EQ(outcome.screen, screens::dialogue + screens::declined);
}
INSTANTIATE_TEST_SUITE_P(Table, TerminalThatClears,
                         testing::Values("xterm-256color", "linux",
                                         "screen.xterm-256color",
                                         "tmux-256color", "vt100", "vt220",
                                         "vt520", "rxvt-unicode-256color",
                                         "konsole", "putty", "ansi", "cons25"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             c = c == '-' || c == '.' ? '_' : c;
                           return name;
                         });

// LC_ALL comes before LANG, and the name's own character set is taken.
TEST(Terminal, WritesTheCharacterSetTheLocaleNames) {
  scratch::Folder folder;

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .typed = "n",
                .environment = {"LC_ALL=de_DE.ISO-8859-1", "LANG=C.UTF-8"}});

  EXPECT_NE(outcome.screen.find("Y2K-Patch f\xfcr VELK"), std::string::npos);
  EXPECT_NE(outcome.screen.find("VER\xc4NDERT"), std::string::npos);
  EXPECT_EQ(outcome.screen.find("\xc3"), std::string::npos);
}

// A name without a character set: the one the system's list of locales
// gives it, also where the C library cannot say (musl).
TEST(Terminal, WritesTheCharacterSetTheSystemListGivesTheName) {
  if (access("/usr/share/i18n/SUPPORTED", R_OK) != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "locales is needed in CI";
    GTEST_SKIP() << "no /usr/share/i18n/SUPPORTED (Debian: locales)";
  }
  scratch::Folder folder;

  pty::Outcome outcome = pty::run(
      {.folder = folder.path(), .typed = "n", .environment = {"LANG=de_DE"}});

  EXPECT_NE(outcome.screen.find("Y2K-Patch f\xfcr VELK"), std::string::npos);
  EXPECT_EQ(outcome.screen.find("\xc3"), std::string::npos);
}

class Signal : public testing::TestWithParam<int> {};

// kill, not the keyboard: the keyboard's signal keys arrive as keys.
TEST_P(Signal, RestoresTheTerminalAndEndsAsTheSignalSays) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), screens::target("19"));

  pty::Outcome outcome =
      pty::run({.folder = folder.path(), .signal = GetParam()});

  EXPECT_EQ(outcome.signal, GetParam());
  EXPECT_TRUE(outcome.settings_restored);
  EXPECT_EQ(scratch::read_file(folder.file("velk1.exe")),
            screens::target("19"));
}
INSTANTIATE_TEST_SUITE_P(Kill, Signal,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGUSR1,
                                         SIGALRM, SIGXFSZ));

TEST(Terminal, WithoutOneSaysSoOnceAndTouchesNothing) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), screens::target("19"));

  pty::Detached outcome = pty::run_without_terminal(folder.path());

  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.standard_output, "");
  EXPECT_EQ(outcome.standard_error.find("y2kpatch: needs a terminal"), 0u);
  EXPECT_EQ(std::count(outcome.standard_error.begin(),
                       outcome.standard_error.end(), '\n'),
            1);
  EXPECT_EQ(scratch::read_file(folder.file("velk1.exe")),
            screens::target("19"));
}

}  // namespace
