/*
 * Carries the screen out to the page and the page's events back in. Present lets the base class do
 * its part, then sends the meaning if it changed; Show paints changed rectangles into a picture
 * kept for the object's whole life and puts them on the canvas. Sleep gathers keys, taps and
 * resizes through TakeArrived. Taps depend on Present, since they are read against the meaning
 * that the describer keeps.
 */
#include "console/web/web_io.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/display/palette.h"
#include "console/picture/frame_layout.h"

namespace eir {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Alpha is 0xFF throughout, as the canvas takes opaque pixels.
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

// 720 * 400 * 4 = 1,152,000 bytes.
constexpr std::size_t kPictureBytes =
    static_cast<std::size_t>(kScreenDotsWide) * static_cast<std::size_t>(kScreenDotsHigh) * 4;

// Paints `area` of the dots into the picture.
void Paint(const DotImage& dots, const DotRect& area, std::vector<std::uint8_t>& picture) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenDotsWide;
    for (int x = area.x; x < area.x + area.width; ++x) {
      const std::size_t dot = row + static_cast<std::size_t>(x);
      // A dot holds a colour's index, which must be in 0..15.
      const Rgba& colour = kRgbaColours[dots[dot]];
      std::copy(colour.begin(), colour.end(),
                picture.begin() + static_cast<std::ptrdiff_t>(4 * dot));
    }
  }
}

}  // namespace

// The canvas gets its place at once, without waiting for a resize event.
WebIo::WebIo(Page& page, Clock& clock) : PictureIo(clock), page_(page), picture_(kPictureBytes) {
  PlaceCanvas();
}

void WebIo::PlaceCanvas() {
  const PixelSize window = page_.WindowSize();
  page_.PlaceCanvas(FrameIn(window.width, window.height));
}

void WebIo::Present(const Screen& screen) {
  PictureIo::Present(screen);
  if (const std::optional<std::string> description = describer_.Describe(screen)) {
    page_.ShowMeaning(*description);
  }
}

void WebIo::Show(const DotImage& dots, std::span<const DotRect> drawn) {
  for (const DotRect& area : drawn) {
    // Painting comes first, because PutDots reads the area out of the whole picture.
    Paint(dots, area, picture_);
    page_.PutDots(area, picture_);
  }
}

// True even if `events` gained nothing, as after a resize.
bool WebIo::TakeArrived(std::vector<InputEvent>& events) {
  bool any = false;
  while (const std::optional<PageEvent> event = page_.NextEvent()) {
    any = true;
    switch (event->kind) {
      case PageEvent::Kind::kKeyDown:
        TranslateKeyDown(event->key, events);
        break;
      case PageEvent::Kind::kResized:
        PlaceCanvas();
        break;
      case PageEvent::Kind::kTapped:
        // Read on the screen last presented: the one the player tapped.
        AppendKeysOfTap(describer_.meaning(), event->tap, events);
        break;
    }
  }
  return any;
}

void WebIo::Sleep(std::optional<std::chrono::milliseconds> timeout,
                  std::vector<InputEvent>& events) {
  // Events already waiting are taken before any sleep, and a timeout of zero or less only polls. A
  // resize also ends the call here.
  if (TakeArrived(events) || (timeout && timeout->count() <= 0)) {
    return;
  }
  page_.Sleep(timeout);
  // The page may have woken for an event, so the queue is emptied again.
  TakeArrived(events);
}

}  // namespace eir
