#pragma once
// How a terminal shows the text screen's colours: which of its palettes to
// use, and the colour pair and attributes of every cell. Pure: the terminal
// library only applies the choice.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/palette.h"
#include "console/screen.h"

namespace eir {

enum class ColourMode {
  kCharactersOnly,  // asked for no colour (NO_COLOR): the characters alone
  kNone,            // no colours: characters only, dark-on-light cells reversed
  kEight,           // the eight ANSI colours; bright foregrounds are bold
  kSixteen,         // the sixteen ANSI colours
  k256,             // the nearest colours of the xterm 256-colour cube and ramp
  kDirect,          // the exact colours, as RGB
};

// What the terminal's description says about its colours.
struct TerminalColours {
  bool has_colours = false;
  int colours = 0;  // its colours and colour pairs
  int pairs = 0;
  // Colour numbers from this one on are RGB values (a direct-colour
  // description); none when it has no such numbers.
  std::optional<int> first_rgb_number;
};

// The best mode for such a terminal; `no_colour`: the user asked for none.
ColourMode ChooseColourMode(const TerminalColours& terminal, bool no_colour);

// False for the modes that send no colour at all.
bool UsesColour(ColourMode mode);

// Whether an environment variable, as getenv gives it, asks for no colour
// (NO_COLOR set and not empty), or says that the terminal shows 24-bit
// colour (COLORTERM truecolor or 24bit) whatever its description says.
bool AsksForNoColour(const char* no_color);
bool PromisesDirectColour(const char* colorterm);

// The description of the same terminal with direct colour, as the
// terminal database names them: xterm-256color gives xterm-direct.
std::string DirectColourEntryFor(std::string_view terminal_type);

// Whether a colour sequence of a terminal description sends an RGB value.
bool SendsRgb(std::string_view sequence);

// The colour number for `colour` in a direct-colour description whose RGB
// numbers start at `first_rgb_number`: its RGB value. The description takes
// numbers below that for palette indexes (xterm-direct's 0..7 are the
// themed ANSI colours), so a colour that falls there is sent with its red
// one step (1/255) up: black as 010000, the nearest that stays RGB.
int DirectColourNumber(Rgb colour, int first_rgb_number);

// One colour pair to define: terminal colour numbers.
struct PairDefinition {
  short pair = 0;
  int foreground = 0;
  int background = 0;
  bool operator==(const PairDefinition&) const = default;
};
// `first_rgb_number` matters only in direct mode.
std::vector<PairDefinition> PairsToDefine(ColourMode mode, int first_rgb_number = 0);

// How one cell is drawn.
struct CellStyle {
  short pair = 0;  // 0: the terminal's own colours
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};
CellStyle StyleOf(ColourMode mode, Attribute attribute);

// The nearest entry of the xterm 256-colour palette's 6 x 6 x 6 cube and
// grey ramp (indexes 16..255, which themes do not change).
int Nearest256(Rgb colour);

// The ANSI colour (0..15) that shows text-mode colour 0..15: their orders
// differ (text mode 1 is blue, ANSI 1 is red).
int AnsiColourOf(int text_mode_colour);

}  // namespace eir
