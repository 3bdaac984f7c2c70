// The terminal front end's pure parts: where the picture goes, which
// colours a terminal takes, the keys it sends, the notice, the signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <random>
#include <string_view>

#include "console/keyboard/scan_codes.h"
#include "console/keys.h"
#include "console/terminal/colours.h"
#include "console/terminal/key_parser.h"
#include "console/terminal/layout.h"
#include "console/terminal/notice.h"
#include "console/terminal/signals.h"
#include "text/utf8.h"

namespace eir {
namespace {

TEST(TerminalLayout, SizesAndCentring) {
  const struct {
    int columns, rows;
    TerminalLayout expected;
  } cases[] = {
      {40, 25, {true, 1, 25, 0, 0}},  {79, 25, {true, 1, 25, 19, 0}},
      {80, 25, {true, 2, 25, 0, 0}},  {81, 26, {true, 2, 25, 0, 0}},
      {83, 28, {true, 2, 25, 1, 1}},  {120, 40, {true, 2, 25, 20, 7}},
      {80, 24, {true, 2, 24, 0, 0}},  {39, 25, {false, 1, 25, 0, 0}},
      {80, 23, {false, 1, 25, 0, 0}},
  };
  for (const auto& c : cases) {
    const TerminalLayout layout = LayoutFor(c.columns, c.rows);
    EXPECT_EQ(layout.fits, c.expected.fits) << c.columns << "x" << c.rows;
    if (layout.fits) {
      EXPECT_EQ(layout.cell_width, c.expected.cell_width) << c.columns << "x" << c.rows;
      EXPECT_EQ(layout.rows_shown, c.expected.rows_shown) << c.columns << "x" << c.rows;
      EXPECT_EQ(layout.left, c.expected.left) << c.columns << "x" << c.rows;
      EXPECT_EQ(layout.top, c.expected.top) << c.columns << "x" << c.rows;
    }
  }
}

TEST(TerminalLayout, RightHalvesContinueStrokesAndShades) {
  const struct {
    std::uint8_t code;
    char32_t right;
  } cases[] = {
      {206, U'═'}, {205, U'═'}, {201, U'═'}, {209, U'═'}, {200, U'═'}, {207, U'═'}, {196, U'─'},
      {197, U'─'}, {199, U'─'}, {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {219, U'█'}, {187, U' '},
      {188, U' '}, {186, U' '}, {182, U' '}, {179, U' '}, {'X', U' '}, {17, U' '},  {32, U' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RightHalfGlyph(c.code), c.right) << int{c.code};
  }
}

TEST(Palette, TextModeColoursInEachTerminalPalette) {
  // Nearest entries of the 256-colour cube and grey ramp.
  EXPECT_EQ(Nearest256(kTextModeColours[0]), 16);    // black
  EXPECT_EQ(Nearest256(kTextModeColours[1]), 19);    // 0000AA: cube (0, 0, 3)
  EXPECT_EQ(Nearest256(kTextModeColours[2]), 34);    // 00AA00: cube (0, 3, 0)
  EXPECT_EQ(Nearest256(kTextModeColours[7]), 248);   // AAAAAA: grey ramp
  EXPECT_EQ(Nearest256(kTextModeColours[8]), 240);   // 555555: grey ramp
  EXPECT_EQ(Nearest256(kTextModeColours[14]), 227);  // FFFF55
  EXPECT_EQ(Nearest256(kTextModeColours[15]), 231);  // white
  // Text mode orders blue, green, red; ANSI red, green, blue.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(AnsiColourOf(colour), ansi[colour]) << colour;
  }
}

struct ModeCase {
  const char* emulator;
  std::map<std::string, std::string, std::less<>> environment;
  TerminalColours description;
  ColourMode mode;
};

// What each emulator puts in the environment, and what its description
// says, as Debian 12 installs them.
TEST(Palette, TheColourModeFollowsTheEmulatorAndItsDescription) {
  const TerminalColours eight{true, 8, false};
  const TerminalColours sixteen{true, 16, false};
  const TerminalColours colours256{true, 256, false};
  const TerminalColours direct{true, 0x1000000, true};
  const TerminalColours none{false, 0, false};
  const ModeCase cases[] = {
      // xterm removes COLORTERM and sets TERM=xterm, but shows direct colour from 331 on.
      {"xterm as installed",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       eight,
       ColourMode::kDirect},
      {"an old xterm",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(330)"}},
       eight,
       ColourMode::kSixteenBySgr},
      {"xterm-direct", {{"TERM", "xterm-direct"}}, direct, ColourMode::kDirect},
      {"kitty",
       {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}, {"COLORTERM", "truecolor"}},
       colours256,
       ColourMode::kDirect},
      {"kitty without COLORTERM",
       {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}},
       colours256,
       ColourMode::kDirect},
      {"VTE",
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}},
       colours256,
       ColourMode::kDirect},
      {"an old VTE",
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "3405"}},
       colours256,
       ColourMode::k256},
      {"alacritty",
       {{"TERM", "alacritty"}, {"ALACRITTY_WINDOW_ID", "4"}},
       colours256,
       ColourMode::kDirect},
      {"alacritty's socket",
       {{"TERM", "alacritty"}, {"ALACRITTY_SOCKET", "/tmp/a"}},
       colours256,
       ColourMode::kDirect},
      {"konsole",
       {{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "220401"}},
       colours256,
       ColourMode::kDirect},
      {"iTerm2",
       {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "iTerm.app"}},
       colours256,
       ColourMode::kDirect},
      {"WezTerm",
       {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}},
       colours256,
       ColourMode::kDirect},
      {"VS Code",
       {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "vscode"}},
       colours256,
       ColourMode::kDirect},
      {"Apple's Terminal",
       {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "Apple_Terminal"}},
       colours256,
       ColourMode::k256},
      // st says nothing but its TERM.
      {"st", {{"TERM", "st-256color"}}, colours256, ColourMode::kDirect},
      {"st without 256 colours", {{"TERM", "st"}}, eight, ColourMode::kDirect},
      {"st with COLORTERM",
       {{"TERM", "st-256color"}, {"COLORTERM", "truecolor"}},
       colours256,
       ColourMode::kDirect},
      {"mlterm", {{"TERM", "mlterm"}}, eight, ColourMode::kSixteenBySgr},
      {"mlterm with COLORTERM",
       {{"TERM", "mlterm"}, {"COLORTERM", "24bit"}},
       eight,
       ColourMode::kDirect},
      {"urxvt",
       {{"TERM", "rxvt-unicode-256color"}, {"COLORTERM", "rxvt-xpm"}},
       colours256,
       ColourMode::k256},
      {"an 8-colour rxvt", {{"TERM", "rxvt"}}, eight, ColourMode::kSixteenBySgr},
      {"the Linux console", {{"TERM", "linux"}}, eight, ColourMode::kSixteenBySgr},
      {"a true 8-colour terminal", {{"TERM", "ansi"}}, eight, ColourMode::kEight},
      {"16 colours", {{"TERM", "eir-16color"}}, sixteen, ColourMode::kSixteen},
      // A multiplexer inside an emulator: the emulator's variables are not its own.
      {"tmux's TERM without tmux",
       {{"TERM", "tmux-256color"}, {"XTERM_VERSION", "XTerm(379)"}},
       colours256,
       ColourMode::k256},
      // tmux passes 24-bit colour on, or turns it into 256 itself.
      {"tmux as installed",
       {{"TERM", "tmux-256color"}, {"TMUX", "/tmp/tmux-0/default,42,0"}},
       colours256,
       ColourMode::kDirect},
      {"tmux with TERM=screen",
       {{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,42,0"}},
       eight,
       ColourMode::kDirect},
      // GNU screen drops 24-bit colour, whatever came in from the emulator,
      // and takes SGR 90-97.
      {"screen", {{"TERM", "screen"}, {"STY", "42.pts-1.host"}}, eight, ColourMode::kSixteenBySgr},
      {"screen in kitty",
       {{"TERM", "screen"},
        {"STY", "42.pts-1.host"},
        {"KITTY_WINDOW_ID", "2"},
        {"COLORTERM", "truecolor"}},
       eight,
       ColourMode::kSixteenBySgr},
      {"screen with 256 colours",
       {{"TERM", "screen.xterm-256color"}, {"STY", "42.pts-1.host"}, {"COLORTERM", "truecolor"}},
       colours256,
       ColourMode::k256},
      {"tmux and screen, one in the other",
       {{"TERM", "screen"}, {"STY", "42.pts-1.host"}, {"TMUX", "/tmp/tmux-0/default,42,0"}},
       eight,
       ColourMode::kSixteenBySgr},
      {"screen's TERM elsewhere (ssh from inside screen)",
       {{"TERM", "screen-256color"}, {"COLORTERM", "truecolor"}},
       colours256,
       ColourMode::kDirect},
      {"tmux with COLORTERM",
       {{"TERM", "tmux-256color"}, {"COLORTERM", "truecolor"}},
       colours256,
       ColourMode::kDirect},
      {"COLORTERM of another kind",
       {{"TERM", "xterm-256color"}, {"COLORTERM", "yes"}},
       colours256,
       ColourMode::k256},
      // A description without colours is taken at its word.
      {"vt100 in xterm",
       {{"TERM", "vt100"}, {"XTERM_VERSION", "XTerm(379)"}},
       none,
       ColourMode::kNone},
      // NO_COLOR wins over everything; set but empty, it is as if not set.
      {"NO_COLOR",
       {{"TERM", "xterm-direct"}, {"NO_COLOR", "1"}},
       direct,
       ColourMode::kCharactersOnly},
      {"NO_COLOR=0",
       {{"NO_COLOR", "0"}, {"COLORTERM", "truecolor"}},
       colours256,
       ColourMode::kCharactersOnly},
      {"NO_COLOR empty",
       {{"NO_COLOR", ""}, {"COLORTERM", "truecolor"}},
       colours256,
       ColourMode::kDirect},
  };
  for (const ModeCase& c : cases) {
    EXPECT_EQ(ChooseColourMode(TerminalEnvironment(c.environment), c.description), c.mode)
        << c.emulator;
  }
}

// What bytes give, as the key strings the console queues, once the
// terminal has paused: "B" stands for a break and "Z" for a suspension.
std::vector<std::string> Parsed(std::string_view bytes, std::vector<KeyString> key_strings = {}) {
  KeyParser parser(std::move(key_strings));
  std::vector<DecodedKey> decoded = parser.Add(bytes);
  for (DecodedKey& key : parser.Timeout()) {
    decoded.push_back(std::move(key));
  }
  std::vector<std::string> keys;
  for (const DecodedKey& key : decoded) {
    if (key.action == DecodedKey::Action::kSuspend) {
      keys.push_back("Z");
    } else if (key.event.kind == InputEvent::Kind::kBreak) {
      keys.push_back("B");
    } else {
      keys.push_back(key.event.key);
    }
  }
  return keys;
}

std::string Ext(int scan_code) {
  return keys::Extended(static_cast<char>(scan_code));
}

// A key the text-mode keyboard had no code for.
const std::string kUnnamed = Ext(0);

struct ParseCase {
  std::string bytes;
  std::vector<std::string> keys;
};

void ExpectParsed(const std::vector<ParseCase>& cases,
                  const std::vector<KeyString>& key_strings = {}) {
  for (const ParseCase& c : cases) {
    EXPECT_EQ(Parsed(c.bytes, key_strings), c.keys) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyParser, KeysBecomeTheKeyStringsOfTheTextScreen) {
  ExpectParsed({
      {"a", {"a"}},
      {"H", {"H"}},  // a capital letter, which the game takes for Up
      {"\r", {keys::kEnter}},
      {"\n", {"\n"}},  // Ctrl+J, which is no Enter
      {"\x7f", {keys::kBackspace}},
      {"\b", {keys::kBackspace}},
      {"\t", {keys::kTab}},
      {"\x1b", {keys::kEsc}},  // a lone Esc, after the pause
      {"\x03", {"B"}},
      {"\x1a", {"Z"}},
      // Ctrl with the other letters, and the other control codes, are keys.
      {"\x01", {"\x01"}},
      {"\x0f", {"\x0f"}},
      {"\x19", {"\x19"}},
      {"\x1c", {"\x1c"}},
      {"\x1f", {"\x1f"}},
      {std::string(1, '\0'), {Ext(3)}},  // Ctrl+Space, Ctrl+2: the text mode's Ctrl+2
      {"ж", {"\xA6"}},
      {"Ё", {"\xF0"}},
      {"€", {}},  // not in the code page
      {"é", {}},
      {"\xd0"
       "a",
       {"a"}},  // a character cut short, then a key
      {"\xb6", {}},
      {"\xff", {}},
  });
}

TEST(KeyParser, CursorAndEditingKeysInTheFormsTerminalsSend) {
  ExpectParsed({
      {"\x1b[A", {keys::kUp}},    {"\x1bOA", {keys::kUp}},
      {"\x1b[B", {keys::kDown}},  {"\x1b[C", {keys::kRight}},
      {"\x1bOD", {keys::kLeft}},  {"\x1b[H", {Ext(71)}},
      {"\x1bOF", {Ext(79)}},      {"\x1b[1~", {Ext(71)}},
      {"\x1b[7~", {Ext(71)}},     {"\x1b[4~", {Ext(79)}},
      {"\x1b[2~", {Ext(82)}},     {"\x1b[3~", {Ext(83)}},
      {"\x1b[5~", {Ext(73)}},     {"\x1b[6~", {Ext(81)}},
      {"\x1bOM", {keys::kEnter}}, {"\x1b[Z", {keys::kBackTab}},
      {"\x1bOk", {"+"}},          {"\x1bOP", {Ext(59)}},
      {"\x1b[11~", {Ext(59)}},    {"\x1b[21~", {Ext(68)}},
      {"\x1b[23~", {Ext(133)}},   {"\x1b[24~", {Ext(134)}},
      {"\x1b[[A", {Ext(59)}},     {"\x1b[[E", {Ext(63)}},  // the Linux console's F1 and F5
  });
}

// The keypad in application mode, as urxvt, st and mlterm send it with
// Num Lock off: the grey keys, as in the window; the rest what they type.
TEST(KeyParser, TheKeypadsKeysInApplicationMode) {
  ExpectParsed({
      {"\x1bOx", {keys::kUp}},
      {"\x1bOr", {keys::kDown}},
      {"\x1bOt", {keys::kLeft}},
      {"\x1bOv", {keys::kRight}},
      {"\x1bOw", {Ext(71)}},
      {"\x1bOq", {Ext(79)}},
      {"\x1bOy", {Ext(73)}},
      {"\x1bOs", {Ext(81)}},
      {"\x1bOp", {Ext(82)}},
      {"\x1bOn", {Ext(83)}},
      {"\x1bOu", {"5"}},
      {"\x1bOj", {"*"}},
      {"\x1bOo", {"/"}},
      {"\x1bOM", {keys::kEnter}},
      {"\x1bO5x", {Ext(141)}},
      {"\x1b\x1bOt", {Ext(155)}},
  });
}

// A sequence the tables do not know is one key, which must not look like
// a cursor key to the game: it compares the last character with H, P, K
// and M, and these sequences end in them.
TEST(KeyParser, AnUnknownSequenceIsOneKeyThatNoCursorKeyGives) {
  ExpectParsed({
      {"\x1b[99K", {kUnnamed}},
      {"\x1b[5H", {kUnnamed}},
      {"\x1b[2;3M", {kUnnamed}},
      {"\x1b[?25P", {kUnnamed}},
      {"\x1b[>1;2H", {kUnnamed}},
      {"\x1b[99xa", {kUnnamed, "a"}},  // then a key
      {"\x1b[?1;2ca", {kUnnamed, "a"}},
      {"\x1bOXa", {kUnnamed, "a"}},
      {"\x1b[27;5;13~", {kUnnamed}},  // xterm's other keys: Ctrl+Enter
      {"\x1b[", {kUnnamed}},          // Alt+[
  });
}

// Shift with a cursor key is the plain key, Ctrl and Alt give codes of
// their own, as on the text-mode keyboard: in xterm's form (a modifier
// parameter), rxvt's (lower-case finals, Esc first for Alt) and the old
// xterm one.
TEST(KeyParser, ModifiersWithTheCursorAndFunctionKeys) {
  ExpectParsed({
      {"\x1b[1;2A", {keys::kUp}},     {"\x1b[1;5A", {Ext(141)}},  {"\x1b[1;3A", {Ext(152)}},
      {"\x1b[1;5D", {Ext(115)}},      {"\x1b[1;5C", {Ext(116)}},  {"\x1b[1;3B", {Ext(160)}},
      {"\x1b[1;3D", {Ext(155)}},      {"\x1b[1;3C", {Ext(157)}},  {"\x1b[1;9A", {Ext(152)}},
      {"\x1b[1;6A", {Ext(141)}},      {"\x1b[5;5~", {Ext(132)}},  {"\x1b[3;3~", {Ext(163)}},
      {"\x1b[a", {keys::kUp}},        {"\x1b[d", {keys::kLeft}},  {"\x1bOa", {Ext(141)}},
      {"\x1bOc", {Ext(116)}},         {"\x1b\x1b[A", {Ext(152)}}, {"\x1b\x1bOB", {Ext(160)}},
      {"\x1b[5^", {Ext(132)}},        {"\x1b[2$", {Ext(82)}},     {"\x1bO5A", {Ext(141)}},
      {"\x1b[1;2P", {Ext(84)}},       {"\x1b[15;5~", {Ext(98)}},  {"\x1b[24;3~", {Ext(140)}},
      {"\x1b[1;5Pz", {Ext(94), "z"}},
  });
}

TEST(KeyParser, AnEscFollowedByMoreAtOnceIsAltOrASequence) {
  ExpectParsed({
      {"\x1bp", {Ext(25)}},  // Alt+P: the scan code of P, not Down
      {"\x1bP", {Ext(25)}},  // with Shift too
      {"\x1bq", {Ext(16)}},
      {"\x1bm", {Ext(50)}},  // Alt+M, not Right
      {"\x1b"
       "1",
       {Ext(120)}},
      {"\x1b"
       "0",
       {Ext(129)}},
      {"\x1b\x1b", {keys::kEsc, keys::kEsc}},  // Esc twice: neither is lost
      {"\x1b\x1bx", {keys::kEsc, Ext(45)}},
      {"\x1b\x03", {keys::kEsc, "B"}},  // a break is never lost
      {"\x1b\x1a", {keys::kEsc, "Z"}},
      // Alt with a key that has no code of its own: a key all the same.
      {"\x1b\r", {kUnnamed}},    // Alt+Enter
      {"\x1b\x7f", {kUnnamed}},  // Alt+Backspace
      {"\x1b-", {kUnnamed}},
      {"\x1b\x01", {kUnnamed}},  // Ctrl+Alt+A
      {"\x1bж", {kUnnamed}},
      {"\x1b\xd0"
       "a",
       {"a"}},               // Alt with a character cut short, then a key
      {"\x1bO", {Ext(24)}},  // Alt+O
      {"\x1b[1;", {}},       // a sequence cut short
      {"a\x1b", {"a", keys::kEsc}},
      {"\x1bpP", {Ext(25), "P"}},  // then a capital P, which the game takes for Down
      // Within a sequence, an Esc or a break begins anew.
      {"\x1b[1\x1b[A", {keys::kUp}},
      {"\x1b[1\x03", {"B"}},
  });
}

TEST(KeyParser, TheDescriptionsKeyStringsComeFirst) {
  const std::vector<KeyString> described = {
      {"\x1bOw", "kend"}, {"\x1b[25~", "kf12"}, {"\x1b[[A", "kf1"}};
  ExpectParsed({{"\x1bOw", {Ext(79)}},
                {"\x1b[25~", {Ext(134)}},
                {"\x1b\x1b[25~", {Ext(140)}},  // with Alt
                {"\x1b[[A", {Ext(59)}},
                {"\x1b[[", {}},
                {"\x1b[A", {keys::kUp}}},
               described);
}

TEST(KeyParser, AnEscWaitsForThePauseOrForWhatFollows) {
  KeyParser parser;
  EXPECT_TRUE(parser.Add("\x1b").empty());
  EXPECT_TRUE(parser.Pending());
  EXPECT_TRUE(parser.Add("[").empty());
  const std::vector<DecodedKey> keys = parser.Add("B");
  EXPECT_FALSE(parser.Pending());
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0].event.key, keys::kDown);
}

// What the game takes for a cursor key: a key whose last character is
// H, P, K or M.
bool LooksLikeACursorKey(const std::string& key) {
  return std::string_view("HPKM").find(key.back()) != std::string_view::npos;
}

bool IsACursorKeyOrItsLetter(const std::string& key) {
  for (const std::string& cursor :
       {keys::kUp, keys::kDown, keys::kLeft, keys::kRight, std::string("H"), std::string("P"),
        std::string("K"), std::string("M")}) {
    if (key == cursor) {
      return true;
    }
  }
  return false;
}

// Seeded random bursts of fragments of sequences and of any bytes at all
// (the fuzzer in tests/fuzz searches further). Whatever came before, every
// key is a key string the console takes, none looks like a cursor key to
// the game but those and their letters, nothing waits after a pause, and
// a key typed after the pause comes through whole.
TEST(KeyParser, RandomBurstsNeverConfuseIt) {
  const std::vector<std::string> fragments = {
      "\x1b",   "\x1b[", "\x1bO",    "\x1b[1;", "\x1b[A",   "\x1b[15~", "\x1b[99",  "\x1bOP",
      "\x1b[M", "\xd0",  "\xd0\xb6", "\xff",    "\x1b\x1b", "\x03",     "\x1a",     "\x1b[[",
      ";",      "5",     "~",        "$",       "^",        "\x1b[?",   "\xe2\x82", "\xf0\x9f",
      "H",      "P",     "K",        "M",       "\x1bO",    "\n",       "\x1bOt",   "\x1b[2;5"};
  const std::vector<KeyString> described = {{"\x1bOA", "kcuu1"}, {"\x1b[[A", "kf1"}};
  std::mt19937 random(20'240'601);
  KeyParser parser(described);
  for (int burst = 0; burst < 20'000; ++burst) {
    std::vector<DecodedKey> keys;
    const auto add = [&keys](std::vector<DecodedKey> more) {
      keys.insert(keys.end(), more.begin(), more.end());
    };
    const int parts = 1 + static_cast<int>(random() % 40);
    for (int part = 0; part < parts; ++part) {
      if (random() % 3 == 0) {
        add(parser.Add(std::string(1, static_cast<char>(random() % 256))));
      } else {
        add(parser.Add(fragments[random() % fragments.size()]));
      }
    }
    add(parser.Timeout());
    ASSERT_FALSE(parser.Pending()) << "burst " << burst;
    for (const DecodedKey& key : keys) {
      if (key.action == DecodedKey::Action::kInput && key.event.kind == InputEvent::Kind::kKey) {
        const std::string& k = key.event.key;
        ASSERT_TRUE((k.size() == 1 && k[0] != 0) || (k.size() == 2 && k[0] == 0))
            << testing::PrintToString(k) << " in burst " << burst;
        ASSERT_TRUE(!LooksLikeACursorKey(k) || IsACursorKeyOrItsLetter(k))
            << testing::PrintToString(k) << " in burst " << burst;
      }
    }
    const std::vector<DecodedKey> after = parser.Add("\x1b[B");
    ASSERT_EQ(after.size(), 1U) << "burst " << burst;
    ASSERT_EQ(after[0].event.key, keys::kDown) << "burst " << burst;
  }
}

TEST(Notice, SaysItInRussianThenEnglishAndFitsTheWidth) {
  EXPECT_EQ(NoticeLines(40), (std::vector<std::string>{"Увеличьте окно до 40 × 24",
                                                       "Enlarge the window to 40 × 24"}));
  for (const int columns : {39, 30, 20, 12}) {
    const std::vector<std::string> lines = NoticeLines(columns);
    EXPECT_GT(lines.size(), columns >= 29 ? 1U : 2U);
    for (const std::string& line : lines) {
      EXPECT_LE(DecodeUtf8(line).size(), static_cast<std::size_t>(columns)) << line;
    }
  }
}

// A handler runs between any two steps of the program, which may be about
// to read errno: its own failures must not show there. Its write to the
// wake-up pipe fails once the pipe is full.
TEST(SignalWatch, AHandlerLeavesErrnoAsItFoundIt) {
  const SignalWatch watch;
  for (int i = 0; i < 70'000; ++i) {  // more bytes than a pipe holds
    std::raise(SIGWINCH);
  }
  for (const int signal_number : {SIGWINCH, SIGINT, SIGTSTP}) {
    errno = 0;
    std::raise(signal_number);
    EXPECT_EQ(errno, 0) << sigabbrev_np(signal_number);
  }
}

// What the program was given is what it leaves: the actions it found,
// an ignored signal's and SIGPIPE's included, come back once the watch ends.
TEST(SignalWatch, PutsBackTheActionsItFound) {
  const auto action_of = [](int signal_number) {
    struct sigaction action {};
    sigaction(signal_number, nullptr, &action);
    return action.sa_handler;
  };
  std::signal(SIGHUP, SIG_IGN);
  std::signal(SIGPIPE, SIG_DFL);
  {
    const SignalWatch watch;
    EXPECT_NE(action_of(SIGHUP), SIG_IGN);
    EXPECT_EQ(action_of(SIGPIPE), SIG_IGN);
  }
  EXPECT_EQ(action_of(SIGHUP), SIG_IGN);
  EXPECT_EQ(action_of(SIGPIPE), SIG_DFL);
  EXPECT_EQ(action_of(SIGTERM), SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace eir
