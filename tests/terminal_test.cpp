#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <set>
#include <string_view>

#include "console/keys.h"
#include "console/terminal/colours.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/layout.h"
#include "console/terminal/signals.h"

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

TEST(Palette, TheColourModeFollowsWhatTheTerminalHas) {
  const struct {
    TerminalColours terminal;
    bool no_colour;
    ColourMode mode;
  } cases[] = {
      {{true, 0x1000000, 0x10000, 8}, false, ColourMode::kDirect},
      {{true, 0x1000000, 64, 8}, false, ColourMode::kEight},
      {{true, 256, 65536, std::nullopt}, false, ColourMode::k256},
      {{true, 256, 64, std::nullopt}, false, ColourMode::kEight},
      {{true, 16, 256, std::nullopt}, false, ColourMode::kSixteen},
      {{true, 8, 64, std::nullopt}, false, ColourMode::kEight},
      {{true, 8, 63, std::nullopt}, false, ColourMode::kNone},
      {{false, 256, 65536, std::nullopt}, false, ColourMode::kNone},
      // NO_COLOR wins over everything the terminal has.
      {{true, 0x1000000, 0x10000, 8}, true, ColourMode::kCharactersOnly},
      {{true, 256, 65536, std::nullopt}, true, ColourMode::kCharactersOnly},
      {{false, 0, 0, std::nullopt}, true, ColourMode::kCharactersOnly},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.terminal, c.no_colour), c.mode)
        << c.terminal.colours << " colours, " << c.terminal.pairs << " pairs, no colour "
        << c.no_colour;
  }
}

TEST(Palette, TheEnvironmentAsksForNoColourOrPromisesDirectColour) {
  EXPECT_FALSE(AsksForNoColour(nullptr));
  EXPECT_FALSE(AsksForNoColour(""));  // set but empty: as if not set
  EXPECT_TRUE(AsksForNoColour("1"));
  EXPECT_TRUE(AsksForNoColour("0"));  // any value counts
  EXPECT_FALSE(PromisesDirectColour(nullptr));
  EXPECT_FALSE(PromisesDirectColour(""));
  EXPECT_FALSE(PromisesDirectColour("yes"));
  EXPECT_TRUE(PromisesDirectColour("truecolor"));
  EXPECT_TRUE(PromisesDirectColour("24bit"));
}

TEST(Palette, EachTerminalTypeHasItsDirectColourDescription) {
  const struct {
    const char* type;
    const char* direct;
  } cases[] = {
      {"xterm-256color", "xterm-direct"}, {"tmux-256color", "tmux-direct"},
      {"xterm", "xterm-direct"},          {"screen-16color", "screen-direct"},
      {"xterm-color", "xterm-direct"},    {"xterm-direct", "xterm-direct"},
      {"vte-direct", "vte-direct"},       {"st-88color", "st-direct"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectColourEntryFor(c.type), c.direct) << c.type;
  }
}

TEST(Palette, DirectColourSendsTheExactColoursWhereTheTerminalTakesThemAsRgb) {
  // xterm-direct's and xterm-direct2's sequences, and the palette forms.
  EXPECT_TRUE(SendsRgb("\x1b[38:2::0:0:170m"));
  EXPECT_TRUE(SendsRgb("\x1b[38;2;0;0;170m"));
  EXPECT_TRUE(SendsRgb("\x1b[48:2:0:0:170m"));
  EXPECT_FALSE(SendsRgb("\x1b[30m"));
  EXPECT_FALSE(SendsRgb("\x1b[38;5;19m"));
  EXPECT_FALSE(SendsRgb("\x1b[92m"));

  EXPECT_EQ(DirectColourNumber(kTextModeColours[1], 8), 0x0000AA);
  EXPECT_EQ(DirectColourNumber(kTextModeColours[14], 8), 0xFFFF55);
  EXPECT_EQ(DirectColourNumber(kTextModeColours[6], 8), 0xAA5500);
  // Black among xterm-direct's palette numbers, blue among
  // xterm-direct256's: red one step up.
  EXPECT_EQ(DirectColourNumber(kTextModeColours[0], 8), 0x010000);
  EXPECT_EQ(DirectColourNumber(kTextModeColours[0], 0), 0x000000);
  EXPECT_EQ(DirectColourNumber(kTextModeColours[1], 256), 0x0100AA);

  const std::vector<PairDefinition> pairs = PairsToDefine(ColourMode::kDirect, 8);
  EXPECT_EQ(pairs.size(), 128U);
  const CellStyle style = StyleOf(ColourMode::kDirect, Attribute::Of(11, 1));
  const auto defined = std::find_if(pairs.begin(), pairs.end(),
                                    [&](const PairDefinition& p) { return p.pair == style.pair; });
  ASSERT_NE(defined, pairs.end());
  EXPECT_EQ(defined->foreground, 0x55FFFF);
  EXPECT_EQ(defined->background, 0x0000AA);
}

TEST(Palette, WithNoColourOnlyTheCharactersShow) {
  EXPECT_TRUE(PairsToDefine(ColourMode::kCharactersOnly).empty());
  for (const Attribute attribute :
       {Attribute::Of(1, 7), Attribute::Of(15, 2), Attribute::Of(30, 1)}) {
    EXPECT_EQ(StyleOf(ColourMode::kCharactersOnly, attribute), CellStyle{});
  }
}

TEST(Palette, EightColourTerminalsFitInSixtyFourPairsWithBoldForBright) {
  const std::vector<PairDefinition> pairs = PairsToDefine(ColourMode::kEight);
  std::set<short> numbers;
  for (const PairDefinition& pair : pairs) {
    EXPECT_GT(pair.pair, 0);  // pair 0 is the terminal's own
    EXPECT_LT(pair.pair, 64);
    numbers.insert(pair.pair);
  }
  EXPECT_EQ(numbers.size(), pairs.size());
  // Light green on green is green on green, bold; black on black is pair 0.
  const CellStyle light_green = StyleOf(ColourMode::kEight, Attribute::Of(10, 2));
  const CellStyle green = StyleOf(ColourMode::kEight, Attribute::Of(2, 2));
  EXPECT_EQ(light_green.pair, green.pair);
  EXPECT_TRUE(light_green.bold);
  EXPECT_FALSE(green.bold);
  EXPECT_EQ(StyleOf(ColourMode::kEight, Attribute::Of(0, 0)).pair, 0);
  // Blinking changes no colour.
  EXPECT_EQ(StyleOf(ColourMode::kEight, Attribute::Of(30, 1)),
            StyleOf(ColourMode::kEight, Attribute::Of(14, 1)));
  // Without colours, a dark-on-light cell is drawn reversed.
  EXPECT_TRUE(StyleOf(ColourMode::kNone, Attribute::Of(1, 7)).reverse);
  EXPECT_FALSE(StyleOf(ColourMode::kNone, Attribute::Of(15, 1)).reverse);
}

TEST(Palette, EveryPairOfTheRicherModesHasItsOwnNumber) {
  for (const ColourMode mode : {ColourMode::kSixteen, ColourMode::k256}) {
    const std::vector<PairDefinition> pairs = PairsToDefine(mode);
    EXPECT_EQ(pairs.size(), 128U);
    const CellStyle style = StyleOf(mode, Attribute::Of(11, 1));
    const auto defined = std::find_if(
        pairs.begin(), pairs.end(), [&](const PairDefinition& p) { return p.pair == style.pair; });
    ASSERT_NE(defined, pairs.end());
    EXPECT_EQ(defined->foreground,
              mode == ColourMode::k256 ? Nearest256(kTextModeColours[11]) : AnsiColourOf(11));
  }
}

TEST(KeyDecoder, KeysBecomeTheKeyStringsOfTheTextScreen) {
  using Kind = InputEvent::Kind;
  const struct {
    bool function_key;
    std::uint32_t code;
    DecodedKey::Action action;
    Kind kind;
    std::string key;
  } cases[] = {
      {false, 'a', DecodedKey::Action::kInput, Kind::kKey, "a"},
      {false, 'H', DecodedKey::Action::kInput, Kind::kKey, "H"},
      {false, '\r', DecodedKey::Action::kInput, Kind::kKey, "\r"},
      {false, '\n', DecodedKey::Action::kInput, Kind::kKey, "\r"},
      {true, KEY_ENTER, DecodedKey::Action::kInput, Kind::kKey, "\r"},
      {false, 27, DecodedKey::Action::kInput, Kind::kKey, "\x1b"},
      {false, 127, DecodedKey::Action::kInput, Kind::kKey, "\b"},
      {true, KEY_BACKSPACE, DecodedKey::Action::kInput, Kind::kKey, "\b"},
      {false, '\t', DecodedKey::Action::kInput, Kind::kKey, "\t"},
      {true, KEY_UP, DecodedKey::Action::kInput, Kind::kKey, std::string("\0H", 2)},
      {true, KEY_DOWN, DecodedKey::Action::kInput, Kind::kKey, std::string("\0P", 2)},
      {true, KEY_LEFT, DecodedKey::Action::kInput, Kind::kKey, std::string("\0K", 2)},
      {true, KEY_RIGHT, DecodedKey::Action::kInput, Kind::kKey, std::string("\0M", 2)},
      {true, KEY_HOME, DecodedKey::Action::kInput, Kind::kKey, std::string("\0G", 2)},
      {true, KEY_END, DecodedKey::Action::kInput, Kind::kKey, std::string("\0O", 2)},
      {true, KEY_PPAGE, DecodedKey::Action::kInput, Kind::kKey, std::string("\0I", 2)},
      {true, KEY_NPAGE, DecodedKey::Action::kInput, Kind::kKey, std::string("\0Q", 2)},
      {true, KEY_IC, DecodedKey::Action::kInput, Kind::kKey, std::string("\0R", 2)},
      {true, KEY_DC, DecodedKey::Action::kInput, Kind::kKey, std::string("\0S", 2)},
      {true, static_cast<std::uint32_t>(KEY_F(1)), DecodedKey::Action::kInput, Kind::kKey,
       std::string("\0;", 2)},
      {true, static_cast<std::uint32_t>(KEY_F(10)), DecodedKey::Action::kInput, Kind::kKey,
       std::string("\0D", 2)},
      {true, static_cast<std::uint32_t>(KEY_F(12)), DecodedKey::Action::kInput, Kind::kKey,
       std::string("\0\x86", 2)},
      {false, U'ж', DecodedKey::Action::kInput, Kind::kKey, "\xA6"},
      {false, U'Ё', DecodedKey::Action::kInput, Kind::kKey, "\xF0"},
      {false, 3, DecodedKey::Action::kInput, Kind::kBreak, ""},
      {false, 26, DecodedKey::Action::kSuspend, Kind::kKey, ""},
      // A resize is the signal's to report, not a key.
      {true, KEY_RESIZE, DecodedKey::Action::kIgnore, Kind::kKey, ""},
      {false, 1, DecodedKey::Action::kIgnore, Kind::kKey, ""},
      {false, U'€', DecodedKey::Action::kIgnore, Kind::kKey, ""},
      {false, 0xE9, DecodedKey::Action::kIgnore, Kind::kKey, ""},  // é: not in the code page
      {true, KEY_MOUSE, DecodedKey::Action::kIgnore, Kind::kKey, ""},
  };
  for (const auto& c : cases) {
    const DecodedKey decoded = DecodeKey({c.function_key, c.code});
    EXPECT_EQ(decoded.action, c.action) << c.code;
    if (c.action == DecodedKey::Action::kInput) {
      EXPECT_EQ(decoded.event.kind, c.kind) << c.code;
      EXPECT_EQ(decoded.event.key, c.key) << c.code;
    }
  }
}

std::vector<TerminalKey> Characters(std::string_view text) {
  std::vector<TerminalKey> burst;
  for (const char c : text) {
    burst.push_back({false, static_cast<unsigned char>(c)});
  }
  return burst;
}

// What each burst decodes to, as the key strings the console queues; "B"
// stands for a break and "Z" for a suspension.
std::vector<std::string> Decoded(const std::vector<TerminalKey>& burst) {
  std::vector<std::string> keys;
  for (const DecodedKey& key : DecodeBurst(burst)) {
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

TEST(KeyDecoder, AnEscFollowedByMoreInTheSameBurstIsAltOrASequence) {
  using Keys = std::vector<std::string>;
  const std::string alt_p = keys::Extended(25);
  const struct {
    std::string burst;
    Keys keys;
  } cases[] = {
      {"\x1b", {keys::kEsc}},           // a lone Esc, after the escape delay
      {"\x1bp", {alt_p}},               // Alt+P: the scan code of P, not Down
      {"\x1bP", {alt_p}},               // with Shift too
      {"\x1bq", {keys::Extended(16)}},  // Alt+Q
      {"\x1bm", {keys::Extended(50)}},  // Alt+M, not Right
      {"\x1b"
       "1",
       {keys::Extended(120)}},  // Alt+1
      {"\x1b"
       "0",
       {keys::Extended(static_cast<char>(129))}},  // Alt+0
      {"\x1b\x1b", {keys::kEsc, keys::kEsc}},      // Esc twice: neither is lost
      {"\x1b\x1bx", {keys::kEsc, keys::Extended(45)}},
      {"\x1b\x03", {keys::kEsc, "B"}},  // a break is never lost
      {"\x1b\x1a", {keys::kEsc, "Z"}},
      {"\x1b\r", {}},                   // Alt+Enter
      {"\x1b\x7f", {}},                 // Alt+Backspace
      {"\x1b-", {}},                    // Alt with a key that has no scan code here
      {"\x1b[", {}},                    // Alt+[
      {"\x1bO", {keys::Extended(24)}},  // Alt+O
      {"\x1b[99xa", {"a"}},             // an unknown sequence, then a key
      {"\x1b[1;5Pz", {"z"}},
      {"\x1bOXa", {"a"}},
      {"\x1b[1;", {}},  // a sequence cut short
      {"a\x1b", {"a", keys::kEsc}},
      {"\x1bpP", {alt_p, "P"}},  // then a capital P, which the game takes for Down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decoded(Characters(c.burst)), c.keys) << testing::PrintToString(c.burst);
  }
  // Alt with a key the library names (Alt+Up as some terminals send it),
  // and keys that decode to nothing, give nothing.
  EXPECT_EQ(Decoded({{false, 27}, {true, KEY_UP}}), Keys{});
  EXPECT_EQ(Decoded({{false, 1}, {true, KEY_SR}, {true, KEY_MOUSE}}), Keys{});
  EXPECT_EQ(Decoded({{false, 27}, {false, U'ж'}}), Keys{});
  EXPECT_EQ(Decoded({{true, KEY_UP}, {false, 27}}), (Keys{keys::kUp, keys::kEsc}));
}

TEST(KeyDecoder, ABurstIsNeverCutWithinWhatAnEscBegins) {
  const struct {
    std::string burst;
    bool inside;
  } cases[] = {
      {"", false},       {"a", false},          {"\x1b", true},       {"a\x1b", true},
      {"\x1b[", true},   {"\x1b[1;5", true},    {"\x1b[1;5P", false}, {"\x1bO", true},
      {"\x1bOP", false}, {"\x1bp", false},      {"\x1b\x1b", true},   {"\x1b[Aa", false},
      {"[1;", false},    {"\x1b[1;5Pa", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EndsInsideEscape(Characters(c.burst)), c.inside) << testing::PrintToString(c.burst);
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

}  // namespace
}  // namespace eir
