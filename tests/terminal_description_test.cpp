// What the game takes from real terminal descriptions of the terminal
// database, loaded as the game loads its own, and the bytes it draws
// with them.
#include <term.h>

#include <gtest/gtest.h>

#include <string>

#include "console/terminal/painter.h"
#include "console/terminal/terminfo.h"

namespace eir {
namespace {

// Loads the description `type` for as long as it lives.
class Description {
 public:
  explicit Description(const char* type) {
    int error = 0;
    loaded_ = setupterm(type, -1, &error) == 0;
  }
  ~Description() {
    if (loaded_) {
      del_curterm(cur_term);
    }
  }
  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

TEST(TerminalDescription, StringsComeWithoutTheirPadding) {
  const Description vt100("vt100");
  ASSERT_TRUE(vt100.loaded());
  // "\E[m\017$<2>" and "\E[%i%p1%d;%p2%dH$<5>" in the database.
  EXPECT_EQ(TerminfoString("sgr0"), "\x1b[m\x0f");
  EXPECT_EQ(TerminfoString("cup"), "\x1b[%i%p1%d;%p2%dH");
  EXPECT_EQ(TerminfoString("smcup"), "");  // none
  EXPECT_FALSE(LoadTerminalStrings().last_cell_scrolls);
}

TEST(TerminalDescription, KeyStringsAreThoseThatBeginWithEsc) {
  const Description xterm("xterm");
  ASSERT_TRUE(xterm.loaded());
  const std::vector<KeyString> keys = LoadKeyStrings();
  const auto bytes_of = [&keys](std::string_view capability) {
    for (const KeyString& key : keys) {
      if (key.capability == capability) {
        return key.bytes;
      }
    }
    return std::string();
  };
  EXPECT_EQ(bytes_of("kcuu1"), "\x1bOA");  // in the keypad mode the game sets
  EXPECT_EQ(bytes_of("kf1"), "\x1bOP");
  EXPECT_EQ(bytes_of("kbs"), "");  // ^H or ^?: a key of one byte
}

// The painter's bytes for one cell after another, in a mode, through
// xterm-256color's strings.
class Encoded {
 public:
  explicit Encoded(ColourMode mode) : encoder_(LoadTerminalStrings(), mode) {}
  std::string Of(const std::vector<UpdateCell>& cells, bool clear = false) {
    TerminalUpdate update;
    update.clear = clear;
    update.cells = cells;
    std::string bytes;
    encoder_.Encode(update, 80, 25, bytes);
    return bytes;
  }

 private:
  UpdateEncoder encoder_;
};

constexpr Attribute kYellowOnBlue = Attribute::Of(14, 1);
const std::string kNormal = "\x1b(B\x1b[m";  // xterm-256color's sgr0

TEST(Painter, ExactColoursAreSentAs24BitSgrEachOnlyWhenItChanges) {
  const Description xterm("xterm-256color");
  ASSERT_TRUE(xterm.loaded());
  Encoded encoded(ColourMode::kDirect);
  EXPECT_EQ(encoded.Of({{0, 0, U'A', kYellowOnBlue}, {0, 1, U'B', kYellowOnBlue}}),
            "\x1b[1;1H" + kNormal + "\x1b[38;2;255;255;85;48;2;0;0;170mAB");
  // Black is black, not a stand-in next to it.
  EXPECT_EQ(encoded.Of({{0, 5, U'░', Attribute::Of(0, 1)}}), "\x1b[1;6H\x1b[38;2;0;0;0m░");
  EXPECT_EQ(encoded.Of({{2, 5, U'░', Attribute::Of(0, 0)}}), "\x1b[3;6H\x1b[48;2;0;0;0m░");
}

TEST(Painter, EachModeSendsItsColoursAndNeverBold) {
  const Description xterm("xterm-256color");
  ASSERT_TRUE(xterm.loaded());
  const struct {
    ColourMode mode;
    std::string colours;  // of light green on green
  } cases[] = {
      {ColourMode::k256, "\x1b[38;5;83m\x1b[48;5;34m"},
      {ColourMode::kSixteen, "\x1b[92m\x1b[42m"},
      {ColourMode::kSixteenBySgr, "\x1b[92;42m"},
      {ColourMode::kEight, "\x1b[32m\x1b[42m"},  // light green as green, not bold
      {ColourMode::kNone, ""},
      {ColourMode::kCharactersOnly, ""},
  };
  for (const auto& c : cases) {
    Encoded encoded(c.mode);
    EXPECT_EQ(encoded.Of({{0, 0, U'▒', Attribute::Of(10, 2)}}),
              "\x1b[1;1H" + kNormal + c.colours + "▒")
        << static_cast<int>(c.mode);
  }
  // Without colours, a dark-on-light cell is reversed, and back.
  Encoded none(ColourMode::kNone);
  EXPECT_EQ(none.Of({{0, 0, U'X', Attribute::Of(1, 7)}, {0, 1, U'Y', Attribute::Of(15, 1)}}),
            "\x1b[1;1H" + kNormal + "\x1b[7mX" + kNormal + "Y");
}

TEST(Painter, AnUnderlinedCursorAndAClearSetTheAttributesAfresh) {
  const Description xterm("xterm-256color");
  ASSERT_TRUE(xterm.loaded());
  Encoded encoded(ColourMode::kSixteenBySgr);
  const std::string first = encoded.Of({{0, 0, U'a', kYellowOnBlue}});
  EXPECT_EQ(encoded.Of({{0, 1, U'b', kYellowOnBlue, true}, {0, 2, U'c', kYellowOnBlue}}),
            "\x1b[1;2H\x1b[4mb" + kNormal + "\x1b[93;44mc");
  // A clear erases in the terminal's own colours, so the next cell sends its own.
  EXPECT_EQ(encoded.Of({{5, 5, U'd', kYellowOnBlue}}, true),
            kNormal + "\x1b[H\x1b[2J\x1b[6;6H\x1b[93;44md");
}

TEST(Painter, TheNoticeComesAfterAClearCentredInBothLanguages) {
  const Description xterm("xterm-256color");
  ASSERT_TRUE(xterm.loaded());
  UpdateEncoder encoder(LoadTerminalStrings(), ColourMode::kDirect);
  TerminalUpdate notice;
  notice.notice = true;
  std::string bytes;
  encoder.Encode(notice, 39, 10, bytes);
  EXPECT_EQ(bytes, kNormal + "\x1b[H\x1b[2J" + "\x1b[5;8HУвеличьте окно до 40 × 24" +
                       "\x1b[6;6HEnlarge the window to 40 × 24");
}

TEST(Painter, WhereTheLastCellScrollsItIsLeftAlone) {
  const Description ansi("ansi");  // auto margins, no deferred wrap
  ASSERT_TRUE(ansi.loaded());
  const TerminalStrings strings = LoadTerminalStrings();
  ASSERT_TRUE(strings.last_cell_scrolls);
  UpdateEncoder encoder(strings, ColourMode::kCharactersOnly);
  TerminalUpdate update;
  update.cells = {{24, 78, U'x', {}}, {24, 79, U'y', {}}};
  std::string bytes;
  encoder.Encode(update, 80, 25, bytes);
  EXPECT_NE(bytes.find('x'), std::string::npos);
  EXPECT_EQ(bytes.find('y'), std::string::npos);
}

}  // namespace
}  // namespace eir
