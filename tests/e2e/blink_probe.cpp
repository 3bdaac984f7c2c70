// For the end-to-end tests: the terminal front end on a clock of its own,
// so that the blink turns exactly when the test needs it. The title menu's
// marker moves twice, each time right after a turn of the blink, with no
// key read in between (as when a tone's wait ends); then the program waits
// for a key and ends.
#include <chrono>
#include <optional>
#include <vector>

#include "console/clock.h"
#include "console/ending.h"
#include "console/screen.h"
#include "console/terminal/terminal_io.h"
#include "text/glyphs.h"

namespace eir {
namespace {

class StepClock final : public Clock {
 public:
  Nanoseconds Now() override { return now_; }
  double SecondsSinceMidnight() override { return 0; }
  void Step() { now_ += std::chrono::milliseconds(300); }  // more than half a blink cycle

 private:
  Nanoseconds now_{1};
};

// The menu's items are on rows 13, 15 and 17: the marker on one of them,
// blanks of the same blinking colours on the others, as the title draws
// them.
Screen MenuWithMarkerAt(int marker_row) {
  Screen screen;
  for (int row = 1; row <= kWindowRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.at(row, column) = Cell{glyph::kDoubleCross, Attribute::Of(1, 0)};
    }
  }
  const Attribute marker = Attribute::Of(30, 1);
  for (const int row : {13, 15, 17}) {
    for (int column = 13; column <= 15; ++column) {
      screen.at(row, column) = Cell{glyph::kBlank, marker};
    }
  }
  screen.at(marker_row, 13) = Cell{glyph::kPointerLeft, marker};
  screen.at(marker_row, 14) = Cell{glyph::kDiamond, marker};
  screen.at(marker_row, 15) = Cell{glyph::kPointerRight, marker};
  return screen;
}

void Run() {
  StepClock clock;
  TerminalIo io(clock);
  std::vector<InputEvent> events;
  const auto turn_the_blink = [&] {
    clock.Step();
    io.WaitForInput(clock.Now(), events);
  };
  io.Present(MenuWithMarkerAt(13));
  io.WaitForInput(clock.Now(), events);  // the blink starts, the marker shown
  turn_the_blink();                      // hidden
  io.Present(MenuWithMarkerAt(15));      // drawn hidden
  turn_the_blink();                      // shown
  io.Present(MenuWithMarkerAt(17));      // and at once it leaves row 15
  while (events.empty()) {
    io.WaitForInput(std::nullopt, events);
  }
}

}  // namespace
}  // namespace eir

int main() {
  try {
    eir::Run();
  } catch (const eir::ProgramEnd& end) {
    return end.exit_status();
  }
  return 0;
}
