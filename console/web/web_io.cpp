#include "console/web/web_io.h"

#include <array>

#include "console/console.h"
#include "console/palette.h"
#include "console/window/frame_layout.h"

namespace eir {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr std::array<Rgba, 16> RgbaColours() {
  std::array<Rgba, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& rgb = kTextModeColours[i];
    colours[i] = {static_cast<std::uint8_t>(rgb.red), static_cast<std::uint8_t>(rgb.green),
                  static_cast<std::uint8_t>(rgb.blue), 0xFF};
  }
  return colours;
}
constexpr std::array<Rgba, 16> kRgbaColours = RgbaColours();

// The pixels of `area` of the dots, a row after another.
void PixelsOf(const DotImage& dots, const DotRect& area, std::vector<std::uint8_t>& rgba) {
  rgba.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4);
  std::size_t out = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenDotsWide;
    for (int x = area.x; x < area.x + area.width; ++x) {
      const Rgba& colour = kRgbaColours[dots[row + static_cast<std::size_t>(x)]];
      for (const std::uint8_t byte : colour) {
        rgba[out++] = byte;
      }
    }
  }
}

std::optional<std::chrono::milliseconds> Until(Nanoseconds now, std::optional<Nanoseconds> time) {
  return SleepUntilEarlier(now, time, std::nullopt);
}

}  // namespace

WebIo::WebIo(Page& page, const Font& font, Clock& clock)
    : page_(page), clock_(clock), renderer_(font) {
  PlaceCanvas();
}

void WebIo::PlaceCanvas() {
  const PixelSize window = page_.WindowSize();
  page_.PlaceCanvas(FrameIn(window.width, window.height));
}

void WebIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  needs_ = BlinkNeedsOf(screen);
  Draw();
}

void WebIo::Draw() {
  if (!have_wanted_) {
    return;
  }
  for (const DotRect& area : renderer_.Draw(wanted_, BlinkPhasesAt(clock_.Now()))) {
    PixelsOf(renderer_.dots(), area, rgba_);
    page_.PutDots(area, rgba_);
  }
}

void WebIo::TakeArrived(std::vector<InputEvent>& events, std::size_t taken_before) {
  while (events.size() - taken_before < kTypeAheadKeys) {
    const std::optional<PageEvent> event = page_.NextEvent();
    if (!event) {
      return;
    }
    switch (event->kind) {
      case PageEvent::Kind::kKeyDown:
        TranslateKeyDown(event->key, events);
        break;
      case PageEvent::Kind::kResized:
        PlaceCanvas();
        break;
    }
  }
}

void WebIo::WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  for (;;) {
    Draw();
    TakeArrived(events, before);
    const Nanoseconds now = clock_.Now();
    if (events.size() > before || (deadline && now >= *deadline)) {
      return;
    }
    page_.Sleep(Until(now, deadline), Until(now, NextBlinkTurn(now, needs_)));
  }
}

}  // namespace eir
