#pragma once
// The web page the game is shown on, as the browser's front end needs it:
// a canvas of the text mode's dots placed in the browser's window, the
// keys the page has heard, a sleep until there is something to do, and a
// queue of samples that the page plays. The page's own script does the
// rest; this is all the game asks of it, so that the front end's logic is
// tested without a browser.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/picture/frame_layout.h"
#include "console/picture/text_renderer.h"
#include "console/web/key_translation.h"
#include "console/web/tap_keys.h"

namespace eir {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// What the page has heard since the game last asked, in order.
struct PageEvent {
  enum class Kind {
    kKeyDown,  // `key` went down (or repeats)
    kResized,  // the browser's window changed size, or its pixel density
    kTapped,   // a tap (or a click) on the picture, at `tap`
  };
  Kind kind = Kind::kKeyDown;
  BrowserKey key;
  DotPoint tap;
};

class Page {
 public:
  virtual ~Page() = default;

  // The browser window's inner size in device pixels.
  virtual PixelSize WindowSize() = 0;
  // Shows the canvas, 720 x 400 dots, stretched over `frame` (device
  // pixels of the window), black around it.
  virtual void PlaceCanvas(const PixelRect& frame) = 0;
  // Puts `area` of `picture` onto the canvas at once: `picture` is the
  // whole canvas, 720 x 400 pixels of 4 bytes (red, green, blue, opaque),
  // a row after another, and stays where it is from one call to the next.
  virtual void PutDots(const DotRect& area, std::span<const std::uint8_t> picture) = 0;
  // Shows what the screen means beside the picture, for a screen reader:
  // `description` as ScreenDescriber gives it.
  virtual void ShowMeaning(std::string_view description) = 0;

  // Sleeps until the page has an event, or `timeout` has passed (none: as
  // long as it takes). A hidden page does not wake for the time, so that
  // the game holds still until it is shown again, and then wakes at once.
  virtual void Sleep(std::optional<std::chrono::milliseconds> timeout) = 0;
  // The next event that has arrived, if any.
  virtual std::optional<PageEvent> NextEvent() = 0;
};

// The page's sound: it plays the samples it is handed one after another,
// without a break while they last, and is silent (and costs nothing) when
// they have run out. A hidden page drops what it holds.
class PageSound {
 public:
  virtual ~PageSound() = default;

  // Samples a second; 0 when the page cannot play sound at all.
  virtual int SampleRate() = 0;
  // Why the page cannot play sound, when it cannot.
  virtual std::optional<std::string> Problem() = 0;
  // Samples to play after those it holds, in -1..1.
  virtual void Queue(std::span<const float> samples) = 0;
  // Whether it still holds samples that it has not played.
  virtual bool Playing() = 0;
  // Drops the last `samples` of those it holds, as far as they are not
  // played yet.
  virtual void DropLast(std::int64_t samples) = 0;
  // Drops everything it holds, at once.
  virtual void Flush() = 0;
  // Sleeps for `time`, or until nothing is left to play.
  virtual void SleepWhilePlaying(std::chrono::milliseconds time) = 0;
};

}  // namespace eir
