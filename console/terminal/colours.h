#pragma once
// How a terminal shows the text screen's colours: which of its palettes to
// use, and the colour pair and attributes of every cell. Pure: the terminal
// library only applies the choice.

#include <vector>

#include "console/palette.h"
#include "console/screen.h"

namespace eir {

enum class ColourMode {
  kNone,     // no colours: characters only, dark-on-light cells reversed
  kEight,    // the eight ANSI colours; bright foregrounds are bold
  kSixteen,  // the sixteen ANSI colours
  k256,      // the nearest colours of the xterm 256-colour cube and ramp
};

// The best mode for a terminal with `colours` colours and `pairs` colour
// pairs (the terminal library's COLORS and COLOR_PAIRS).
ColourMode ChooseColourMode(bool has_colours, int colours, int pairs);

// One colour pair to define: terminal colour numbers.
struct PairDefinition {
  short pair = 0;
  short foreground = 0;
  short background = 0;
  bool operator==(const PairDefinition&) const = default;
};
std::vector<PairDefinition> PairsToDefine(ColourMode mode);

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
