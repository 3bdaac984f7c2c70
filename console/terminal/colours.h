#pragma once
// How a terminal shows the text screen's colours: which colours it takes,
// told by its environment and its description, and the colours of the
// text mode in each of its palettes. Pure: the terminal's own strings are
// applied elsewhere.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/display/palette.h"

namespace eir {

enum class ColourMode {
  kCharactersOnly,  // asked for no colour (NO_COLOR): the characters alone
  kNone,            // no colours: characters only, dark-on-light cells reversed
  kEight,           // the eight ANSI colours: bright ones as their dark colour
  kSixteen,         // the sixteen ANSI colours, as the description sends them
  kSixteenBySgr,    // the sixteen, as SGR 30-37 and 90-97 (40-47, 100-107), which
                    // the terminal takes though its description lists eight
  k256,             // the nearest colours of the xterm 256-colour cube and ramp
  kDirect,          // the exact colours, as 24-bit SGR
};

// The variables of the environment that tell which terminal this is.
class TerminalEnvironment {
 public:
  // The process's own.
  static TerminalEnvironment OfProcess();
  // Given, for tests: names and values; a name left out is unset.
  explicit TerminalEnvironment(std::map<std::string, std::string, std::less<>> variables)
      : variables_(std::move(variables)) {}

  // The value, if the variable is set.
  std::optional<std::string_view> Get(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> variables_;
};

// What the terminal's description says about its colours.
struct TerminalColours {
  bool has_colours = false;
  int colours = 0;
  // The description sends RGB values for colour numbers (a -direct one).
  bool direct = false;
};

// The best mode for this terminal:
// - NO_COLOR set and not empty: the characters alone;
// - no colours where the description has none;
// - never 24-bit colour inside GNU screen (TERM screen or screen.*, STY
//   set), which drops it, whatever COLORTERM says;
// - 24-bit colour inside tmux (TMUX set), which passes it on or turns it
//   into the nearest of 256 itself; where COLORTERM says so (truecolor or
//   24bit); where the description is a direct one; or where the emulator
//   is one of those known to show it by what it puts in the environment
//   (xterm 331 on, which removes COLORTERM; VTE 0.36 on; kitty, alacritty,
//   konsole, iTerm2, WezTerm, Visual Studio Code; st by its TERM), unless
//   the terminal is a multiplexer inside it;
// - otherwise what the description lists: 256 colours, 16, 8 (16 by SGR
//   where the terminal is of a family that takes SGR 90-97, GNU screen
//   among them), or none.
ColourMode ChooseColourMode(const TerminalEnvironment& environment,
                            const TerminalColours& description);

// GNU screen's own terminal types (screen, screen.xterm-256color, ...).
bool IsGnuScreen(std::string_view term);

// False for the modes that send no colour at all.
bool UsesColour(ColourMode mode);

// The nearest entry of the xterm 256-colour palette's 6 x 6 x 6 cube and
// grey ramp (indexes 16..255, which themes do not change).
int Nearest256(Rgb colour);

// The ANSI colour (0..15) that shows text-mode colour 0..15: their orders
// differ (text mode 1 is blue, ANSI 1 is red).
int AnsiColourOf(int text_mode_colour);

}  // namespace eir
