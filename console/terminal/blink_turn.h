#pragma once
// A turn of the blink written straight to the terminal, past ncurses: the
// terminal saves its cursor with the attributes (DEC's ESC 7), the turned
// cells are drawn, and it restores both (ESC 8), so that ncurses' idea of
// where the cursor is and which attributes are set stays true. ncurses'
// refresh plans cursor motion and colour changes afresh at every turn,
// which costs more than all the rest of a blink's wake-up.

#include <optional>
#include <string>
#include <vector>

#include "console/terminal/colours.h"
#include "console/terminal/presenter.h"

namespace eir {

// The loaded description's strings that a blink turn is written with.
struct BlinkTurnStrings {
  std::string move;        // cup
  std::string normal;      // sgr0
  std::string foreground;  // setaf
  std::string background;  // setab
};

// The strings for writing blink turns in `mode` to the terminal that the
// loaded description describes, or none where bytes written past ncurses
// could leave it other than ncurses would:
// - its save and restore are not DEC's, which keep the attributes too;
// - its switch to the alternate screen saves the cursor the same way, and
//   the terminal may have only the one place for it, so that the shell's
//   cursor would come back wrong at the end;
// - the mode shows bright colours in bold or cells reversed (8 colours, or
//   none at all), which ncurses renders in ways of its own (pair 0, and
//   the attributes a description says do not combine with colour);
// - a string that the mode needs is missing.
std::optional<BlinkTurnStrings> BlinkTurnStringsFor(ColourMode mode);

// The bytes that draw `cells` in `mode` and put the cursor and the
// attributes back. `pairs_by_number` holds each colour pair at its number.
std::string BlinkTurnBytes(const BlinkTurnStrings& strings, ColourMode mode,
                           const std::vector<PairDefinition>& pairs_by_number,
                           const std::vector<PaintCell>& cells);

}  // namespace eir
