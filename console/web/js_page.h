#pragma once
// The page as its own script (page/page.js) keeps it, reached through the
// few functions that page/library.js gives the game. Only in the browser.

#include "console/web/page.h"

namespace eir {

class JsPage final : public Page, public PageSound {
 public:
  PixelSize WindowSize() override;
  void PlaceCanvas(const PixelRect& frame) override;
  void PutDots(const DotRect& area, std::span<const std::uint8_t> picture) override;
  void ShowMeaning(std::string_view description) override;
  void Sleep(std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<PageEvent> NextEvent() override;

  int SampleRate() override;
  std::optional<std::string> Problem() override;
  void Queue(std::span<const float> samples) override;
  bool Playing() override;
  void DropLast(std::int64_t samples) override;
  void Flush() override;
  void SleepWhilePlaying(std::chrono::milliseconds time) override;
};

// Tells the page that the game has ended with `exit_status`.
void TellPageTheGameEnded(int exit_status);

}  // namespace eir
