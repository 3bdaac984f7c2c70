#pragma once
// Applies a paint to the terminal through ncursesw, in the colours of the
// terminal's colour mode.

#include <curses.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal/blink_turn.h"
#include "console/terminal/colours.h"
#include "console/terminal/presenter.h"

namespace eir {

class Painter {
 public:
  // Defines the colour pairs of `mode`; the terminal session must be open.
  Painter(ColourMode mode, const std::vector<PairDefinition>& pairs);

  // Sends the paint in one burst; an empty paint sends nothing.
  void Apply(const Paint& paint);

  // Sends a paint that only turns blinking cells, with the cursor hidden,
  // straight to the terminal, where its description allows (blink_turn.h).
  // The window gets the same cells, so that ncurses' next refresh (which
  // may send them again) leaves the terminal as it is. False when the
  // terminal cannot, or the paint is not such a turn: then Apply() it.
  bool ApplyBlinkTurn(const Paint& paint);

 private:
  void DrawNotice();
  // One terminal cell as ncurses draws it.
  cchar_t Drawn(const PaintCell& cell) const;

  ColourMode mode_;
  // The colour numbers of each pair, by pair number.
  std::vector<PairDefinition> pairs_by_number_;
  std::optional<BlinkTurnStrings> blink_turn_strings_;
  // The bytes of the two phases of the blink last sent: each is made once.
  struct BlinkTurn {
    std::vector<PaintCell> cells;
    std::string bytes;
  };
  std::array<BlinkTurn, 2> blink_turns_;
  std::size_t next_blink_turn_ = 0;
  // A turn has gone past ncurses since its last refresh.
  bool blink_turned_past_ncurses_ = false;
};

}  // namespace eir
