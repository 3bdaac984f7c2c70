#pragma once
// The console shown as the text mode's dots, by a front end that draws
// them itself (a window, a web page): what changed since the last drawing
// is drawn, and the blinks follow the shared frame clock. A front end says
// only how it shows the dots and how it sleeps.

#include <span>

#include "console/clock.h"
#include "console/display/blink.h"
#include "console/display/blinking_io.h"
#include "console/picture/font.h"
#include "console/picture/text_renderer.h"

namespace eir {

class PictureIo : public BlinkingIo {
 public:
  // Draws with the built-in font.
  explicit PictureIo(Clock& clock);

  void Present(const Screen& screen) override;

 protected:
  // Shows these rectangles of the dots; none when nothing changed, which
  // a display that lost its picture may still take to show all of it.
  virtual void Show(const DotImage& dots, std::span<const DotRect> drawn) = 0;

 private:
  // Draws what changed since the last drawing, the blinks included, and
  // shows it.
  void Draw();
  BlinkNeeds Refresh() final;

  Font font_;
  TextRenderer renderer_;
  Screen wanted_;  // the model's screen as last presented
  bool have_wanted_ = false;
  BlinkNeeds needs_;
};

}  // namespace eir
