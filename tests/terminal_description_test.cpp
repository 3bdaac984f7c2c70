// What the game takes from real terminal descriptions of the terminal
// database, loaded as the game loads its own.
#include <curses.h>
#include <term.h>

#include <gtest/gtest.h>

#include <string>

#include "console/terminal/blink_turn.h"
#include "console/terminal/terminfo.h"

namespace eir {
namespace {

// Loads the description `type` for as long as it lives.
class Description {
 public:
  explicit Description(const char* type) {
    int error = 0;
    loaded_ = setupterm(type, -1, &error) == OK;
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
}

TEST(BlinkTurn, GoesPastNcursesOnlyWhereTheTerminalEndsAsNcursesWouldLeaveIt) {
  const struct {
    const char* type;
    ColourMode mode;
    bool written_past_ncurses;
  } cases[] = {
      {"tmux-256color", ColourMode::k256, true},
      {"xterm-direct", ColourMode::kDirect, true},
      {"xterm-256color", ColourMode::kCharactersOnly, true},  // NO_COLOR
      {"vt100", ColourMode::kCharactersOnly, true},           // its padding left out
      // Bright colours in bold: ncurses combines bold and colour its own way.
      {"xterm", ColourMode::kEight, false},
      {"vt220", ColourMode::kNone, false},  // cells reversed
      // Its alternate screen saves the cursor with ESC 7 as well.
      {"konsole-256color", ColourMode::k256, false},
      {"ansi", ColourMode::kSixteen, false},  // no DEC save and restore
  };
  for (const auto& c : cases) {
    const Description description(c.type);
    ASSERT_TRUE(description.loaded()) << c.type;
    const std::optional<BlinkTurnStrings> strings = BlinkTurnStringsFor(c.mode);
    EXPECT_EQ(strings.has_value(), c.written_past_ncurses) << c.type;
    if (strings) {
      EXPECT_EQ(strings->move.find("$<"), std::string::npos) << c.type;
      EXPECT_EQ(strings->normal.find("$<"), std::string::npos) << c.type;
    }
  }
}

}  // namespace
}  // namespace eir
