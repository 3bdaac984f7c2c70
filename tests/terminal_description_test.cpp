// What the game takes from real terminal descriptions of the terminal
// database, loaded as the game loads its own.
#include <curses.h>
#include <term.h>

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace eir
