#pragma once
// The console shown as the text mode's dots, by a front end that draws
// them itself (a window, a web page): what changed since the last drawing
// is drawn, the blinks follow the shared frame clock, and every wait sleeps
// until input, its deadline or the next turn of a blink that the screen
// shows. A front end says only how it shows the dots and how it waits.

#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "console/clock.h"
#include "console/display/blink.h"
#include "console/io.h"
#include "console/picture/font.h"
#include "console/picture/text_renderer.h"

namespace eir {

class PictureIo : public Io {
 public:
  // Draws with the built-in font.
  explicit PictureIo(Clock& clock);

  void Present(const Screen& screen) final;
  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) final;

 protected:
  // Shows these rectangles of the dots; none when nothing changed, which
  // a display that lost its picture may still take to show all of it.
  virtual void Show(const DotImage& dots, std::span<const DotRect> drawn) = 0;
  // Appends the input of everything that has come, after sleeping for it
  // at most `timeout` (none: as long as it takes; zero: not at all).
  virtual void Await(std::optional<std::chrono::milliseconds> timeout,
                     std::vector<InputEvent>& events) = 0;

 private:
  // Draws what changed since the last drawing, the blinks included, and
  // shows it.
  void Draw();

  Clock& clock_;
  Font font_;
  TextRenderer renderer_;
  Screen wanted_;  // the model's screen as last presented
  bool have_wanted_ = false;
  BlinkNeeds needs_;
};

}  // namespace eir
