#pragma once
// The console shown on a web page: the model's screen goes out through the
// renderer, one rectangle of changed cells at a time, onto the page's
// canvas, which fills the largest 4:3 frame of the browser's window; keys
// come in from the page; the blinks follow the text mode's frame clock.

#include <cstdint>
#include <vector>

#include "console/blink.h"
#include "console/clock.h"
#include "console/io.h"
#include "console/web/page.h"
#include "console/window/font.h"
#include "console/window/text_renderer.h"

namespace eir {

class WebIo final : public Io {
 public:
  WebIo(Page& page, const Font& font, Clock& clock);

  void Present(const Screen& screen) override;
  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) override;

 private:
  // Draws what changed since the last drawing, the blinks included.
  void Draw();
  void PlaceCanvas();
  // What the page has heard, as the game's input, up to what the
  // keyboard's queue holds; the page keeps the rest for the next wait.
  void TakeArrived(std::vector<InputEvent>& events, std::size_t taken_before);

  Page& page_;
  Clock& clock_;
  TextRenderer renderer_;
  Screen wanted_;  // the model's screen as last presented
  bool have_wanted_ = false;
  BlinkNeeds needs_;
  // The canvas's pixels, as the page takes them: only what changed is
  // written, and only that is put.
  std::vector<std::uint8_t> picture_;
};

}  // namespace eir
