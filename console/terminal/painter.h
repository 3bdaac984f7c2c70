#pragma once
// Applies a paint to the terminal through ncursesw, in the colours of the
// terminal's colour mode.

#include "console/terminal/colours.h"
#include "console/terminal/presenter.h"

namespace eir {

class Painter {
 public:
  // Defines the colour pairs of `mode`; the terminal session must be open.
  Painter(ColourMode mode, const std::vector<PairDefinition>& pairs);

  // Sends the paint in one burst; an empty paint sends nothing.
  void Apply(const Paint& paint);

 private:
  void DrawNotice();

  ColourMode mode_;
};

}  // namespace eir
