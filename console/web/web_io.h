#pragma once
// The console shown on a web page: the model's screen goes out through the
// renderer, one rectangle of changed cells at a time, onto the page's
// canvas, which fills the largest 4:3 frame of the browser's window, and
// its meaning beside it whenever that changes; keys and taps come in from
// the page; the blinks follow the text mode's frame clock.

#include <cstdint>
#include <vector>

#include "console/clock.h"
#include "console/picture/font.h"
#include "console/picture/picture_io.h"
#include "console/web/page.h"
#include "console/web/screen_description.h"

namespace eir {

class WebIo final : public PictureIo {
 public:
  WebIo(Page& page, Clock& clock);

  void Present(const Screen& screen) override;

 private:
  void Show(const DotImage& dots, std::span<const DotRect> drawn) override;
  void Sleep(std::optional<std::chrono::milliseconds> timeout,
             std::vector<InputEvent>& events) override;
  void PlaceCanvas();
  // Everything the page has heard, as the game's input: the console's
  // queue keeps what it holds and drops the rest, as the keyboard did.
  // True when there was anything.
  bool TakeArrived(std::vector<InputEvent>& events);

  Page& page_;
  ScreenDescriber describer_;
  // The canvas's pixels, as the page takes them: only what changed is
  // written, and only that is put.
  std::vector<std::uint8_t> picture_;
};

}  // namespace eir
