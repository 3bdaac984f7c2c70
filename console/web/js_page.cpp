/*
 * Passes the calls of the page and its sound on to JavaScript functions, turning C++ types into
 * the plain numbers and pointers these take. Spans and strings go over as an address and mostly a
 * count, and an absent timeout as -1. What comes back is an int or is written into variables of
 * the caller, from which NextEvent and Problem build their optional results. JsPage itself keeps
 * no state.
 */
#include "console/web/js_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/web/page_protocol.h"

// The page's side, in page/library.js. Waits return through a promise
// (Asyncify): the game's blocking code sleeps while the page is idle.
extern "C" {
void eir_page_window_size(int* width, int* height);
void eir_page_place_canvas(int x, int y, int width, int height);
void eir_page_put_dots(const std::uint8_t* picture, int x, int y, int width, int height);
void eir_page_show_meaning(const char* description, int size);
void eir_page_sleep(int timeout_ms);
// The result says what kind of event it is and, for a key, carries the modifier bits; the text and
// the tap's place come back through the pointers.
int eir_page_next_event(char* code, int code_size, char* key, int key_size, int* x, int* y);
void eir_page_game_over(int exit_status);
int eir_sound_sample_rate();
int eir_sound_problem(char* text, int size);
void eir_sound_queue(const float* samples, int count);
int eir_sound_playing();
void eir_sound_drop_last(int samples);
void eir_sound_flush();
void eir_sound_sleep_while_playing(int ms);
}

namespace eir {
namespace {

namespace protocol = page_protocol;

// No time becomes -1. A longer time than kLongest is cut to it before the cast, since the count
// may be wider than an int.
int Milliseconds(std::optional<std::chrono::milliseconds> time) {
  if (!time) {
    return -1;
  }
  constexpr std::chrono::milliseconds::rep kLongest = 1 << 30;  // some twelve days
  return static_cast<int>(std::min(time->count(), kLongest));
}

}  // namespace

PixelSize JsPage::WindowSize() {
  PixelSize size;
  eir_page_window_size(&size.width, &size.height);
  return size;
}

void JsPage::PlaceCanvas(const PixelRect& frame) {
  eir_page_place_canvas(frame.x, frame.y, frame.width, frame.height);
}

void JsPage::PutDots(const DotRect& area, std::span<const std::uint8_t> picture) {
  // The length of the span is not passed on, so the picture must cover all that the page reads for
  // `area`.
  eir_page_put_dots(picture.data(), area.x, area.y, area.width, area.height);
}

void JsPage::ShowMeaning(std::string_view description) {
  // A string_view need not end in a zero, so its size goes along with it.
  eir_page_show_meaning(description.data(), static_cast<int>(description.size()));
}

void JsPage::Sleep(std::optional<std::chrono::milliseconds> timeout) {
  eir_page_sleep(Milliseconds(timeout));
}

std::optional<PageEvent> JsPage::NextEvent() {
  // Key names and the characters of one key are short.
  std::array<char, 64> code{};
  // Both buffers start zeroed, so one that the page leaves untouched reads as an empty string.
  std::array<char, 64> key{};
  DotPoint tap;
  const int flags = eir_page_next_event(code.data(), static_cast<int>(code.size()), key.data(),
                                        static_cast<int>(key.size()), &tap.x, &tap.y);
  // These three results are compared as whole values, before any bit is looked at. Whatever is
  // left is a key press, whose flags may be combined: Shift with Ctrl sets both bits.
  if (flags == protocol::kEventNone) {
    return std::nullopt;
  }
  if (flags == protocol::kEventResized) {
    return PageEvent{PageEvent::Kind::kResized, {}, {}};
  }
  if (flags == protocol::kEventTapped) {
    return PageEvent{PageEvent::Kind::kTapped, {}, tap};
  }
  return PageEvent{PageEvent::Kind::kKeyDown,
                   BrowserKey{code.data(), key.data(), (flags & protocol::kShift) != 0,
                              (flags & protocol::kCtrl) != 0, (flags & protocol::kAlt) != 0,
                              (flags & protocol::kAltGraph) != 0, (flags & protocol::kNumLock) != 0,
                              (flags & protocol::kRepeat) != 0},
                   {}};
}

int JsPage::SampleRate() {
  return eir_sound_sample_rate();
}

std::optional<std::string> JsPage::Problem() {
  std::array<char, 256> text{};
  // Zero means there is no problem, and the text is then not looked at.
  if (eir_sound_problem(text.data(), static_cast<int>(text.size())) == 0) {
    return std::nullopt;
  }
  return std::string(text.data());
}

void JsPage::Queue(std::span<const float> samples) {
  eir_sound_queue(samples.data(), static_cast<int>(samples.size()));
}

bool JsPage::Playing() {
  return eir_sound_playing() != 0;
}

void JsPage::DropLast(std::int64_t samples) {
  // The cap comes before the narrowing: 3,000,000,000 samples would not fit an int and go over as
  // 1,073,741,824.
  eir_sound_drop_last(static_cast<int>(std::min<std::int64_t>(samples, 1 << 30)));
}

void JsPage::Flush() {
  eir_sound_flush();
}

void JsPage::SleepWhilePlaying(std::chrono::milliseconds time) {
  // The duration converts to an optional that holds a value, so Milliseconds only caps it here.
  eir_sound_sleep_while_playing(Milliseconds(time));
}

void TellPageTheGameEnded(int exit_status) {
  // Needs no JsPage, so it can be called whether or not one exists.
  eir_page_game_over(exit_status);
}

}  // namespace eir
