#include "console/console.h"

#include <cmath>
#include <cstdlib>

#include "console/ending.h"

namespace eir {
namespace {

void Require(bool condition, const char* message, const FaultLocation& where) {
  if (!condition) {
    throw ProgramEnd::Fault(message, where);
  }
}

}  // namespace

Console::Console(Io& io, Speaker& speaker, Clock& clock)
    : io_(io), speaker_(speaker), clock_(clock) {}

void Console::SetTextMode() {
  if (text_mode_40_) {
    return;
  }
  text_mode_40_ = true;
  const Cursor cursor = screen_.cursor;
  screen_ = Screen{};
  screen_.cursor = cursor;
  screen_.cursor.row = 1;
  screen_.cursor.column = 1;
}

void Console::SetColor(int foreground, int background, Where where) {
  Require(foreground >= 0 && foreground <= 31, "colour out of range", where);
  Require(background >= 0 && background <= 7, "background out of range", where);
  color_ = Attribute::Of(foreground, background);
}

void Console::Locate(int row, int column, Where where) {
  Require(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns,
          "position off the screen", where);
  screen_.cursor.row = row;
  screen_.cursor.column = column;
}

void Console::Locate(int row, int column, int visible, int start_line, int stop_line, Where where) {
  Require(visible == 0 || visible == 1, "cursor visibility must be 0 or 1", where);
  Require(start_line >= 0 && start_line <= 31 && stop_line >= 0 && stop_line <= 31,
          "cursor scan line out of range", where);
  Locate(row, column, where);
  screen_.cursor.visible = visible == 1;
  screen_.cursor.start_line = start_line;
  screen_.cursor.stop_line = stop_line;
}

void Console::Write(std::string_view text) {
  const int room = kScreenColumns - screen_.cursor.column + 1;
  if (!text.empty() && static_cast<int>(text.size()) > room && screen_.cursor.column != 1) {
    LineEnd();
  }
  for (const char code : text) {
    PutCharacter(code);
  }
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  LineEnd();
}

void Console::WriteNumber(std::int16_t number) {
  const int value = number;  // widened, so that -32768 has a magnitude
  std::string text = value < 0 ? "-" : " ";
  text += std::to_string(std::abs(value));
  text += ' ';
  WriteLine(text);
}

void Console::PokeChar(int row, int column, std::uint8_t code, Where where) {
  Require(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns,
          "position off the screen", where);
  screen_.at(row, column).code = code;
}

void Console::PutCharacter(char code) {
  if (screen_.cursor.column > kScreenColumns) {
    LineEnd();
  }
  screen_.at(screen_.cursor.row, screen_.cursor.column) =
      Cell{static_cast<std::uint8_t>(code), color_};
  ++screen_.cursor.column;
}

void Console::LineEnd() {
  screen_.cursor.column = 1;
  if (screen_.cursor.row >= kWindowRows) {
    ScrollWindow();
    screen_.cursor.row = kWindowRows;
  } else {
    ++screen_.cursor.row;
  }
}

void Console::ScrollWindow() {
  for (int row = 1; row < kWindowRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen_.at(row, column) = screen_.at(row + 1, column);
    }
  }
  for (int column = 1; column <= kScreenColumns; ++column) {
    screen_.at(kWindowRows, column) = Cell{32, color_};
  }
}

bool Console::Queue(const std::vector<InputEvent>& events) {
  bool pressed = false;
  for (const InputEvent& event : events) {
    if (!key_seen_) {
      key_seen_ = true;
      speaker_.ExpectSound();
    }
    pressed = true;
    switch (event.kind) {
      case InputEvent::Kind::kKey:
        // A full buffer loses the key, as the text-mode keyboard's did; its
        // press still counts.
        if (TypeAheadHasRoom(type_ahead_.size())) {
          type_ahead_.push_back(event.key);
        }
        break;
      case InputEvent::Kind::kPressOnly:
        break;
      case InputEvent::Kind::kBreak:
        break_pending_ = true;
        break;
    }
  }
  return pressed;
}

std::string Console::ReadKey() {
  if (type_ahead_.empty()) {
    Present();
    arrived_.clear();
    // The one place where the console may sleep while the game polls. A
    // poll loop that has gone round once with no key and no change to the
    // screen does nothing else until a key comes, so its next poll waits
    // for one: the answer is that of a poll that does not wait, only later.
    // Any other poll only takes what has arrived, so that the game can show
    // what it did first.
    if (idle_poll_screen_ == screen_) {
      io_.WaitForInput(std::nullopt, arrived_);
    } else {
      idle_poll_screen_ = screen_;
      io_.WaitForInput(clock_.Now(), arrived_);
    }
    Queue(arrived_);
  }
  if (type_ahead_.empty()) {
    return {};
  }
  std::string key = std::move(type_ahead_.front());
  type_ahead_.pop_front();
  idle_poll_screen_.reset();
  return key;
}

void Console::WaitKey() {
  // Whatever has arrived already was typed before the wait began. It is
  // taken before the screen shows what the program waits for, so that a key
  // pressed once that is on the screen always counts.
  QueueWhatHasArrived();
  Present();
  bool pressed = false;
  while (!pressed) {
    arrived_.clear();
    io_.WaitForInput(std::nullopt, arrived_);
    pressed = Queue(arrived_);
  }
}

void Console::Tone(int frequency_hz, int duration_ticks, Where where) {
  Require(frequency_hz == 0 || (frequency_hz >= 37 && frequency_hz <= 32767),
          "tone frequency out of range", where);
  Require(duration_ticks >= 0, "negative tone duration", where);
  StopIfBreakPending();
  Present();
  const Nanoseconds duration = kClockTick * duration_ticks;
  // A tone that follows the one before at once starts where that one
  // ended, so that late wake-ups neither break the sound nor add up over a
  // run of tones. One asked for while the one before still sounds is
  // handed over at once, so that it joins that one however late the game
  // wakes up from the wait for its start.
  const Nanoseconds now = clock_.Now();
  const Nanoseconds start = tone_end_ && now - *tone_end_ <= kToneFollowsAtOnce ? *tone_end_ : now;
  speaker_.Play(frequency_hz, start, duration);
  tone_end_ = start + duration;
  if (start > now) {
    WaitUntil(start);
    StopIfBreakPending();
  }
}

void Console::WaitUntil(Nanoseconds time) {
  while (clock_.Now() < time) {
    arrived_.clear();
    io_.WaitForInput(time, arrived_);
    Queue(arrived_);
  }
}

void Console::StopIfBreakPending() {
  if (break_pending_) {
    break_pending_ = false;
    Silence();
    throw ProgramEnd::Break();
  }
}

double Console::ClockSeconds() {
  return clock_.SecondsSinceMidnight();
}

void Console::Randomize(double seed) {
  // Every distinct microsecond of the clock gives a distinct sequence.
  const auto microseconds = static_cast<std::uint64_t>(std::llround(seed * 1e6));
  generator_.seed(microseconds);
}

double Console::Random() {
  // 53 random bits scaled into [0, 1): never 1, unlike some library
  // distributions on some inputs.
  return static_cast<double>(generator_() >> 11U) * 0x1.0p-53;
}

void Console::EndProgram() {
  // What was asked for before now is still heard in full: the farewell's
  // last beep ends just before, and the sound runs behind the clock.
  speaker_.StopAt(clock_.Now());
  Present();
  throw ProgramEnd::Ended();
}

void Console::Silence() {
  speaker_.Silence();
}

void Console::DiscardTypeAhead() {
  QueueWhatHasArrived();
  type_ahead_.clear();
  break_pending_ = false;
}

void Console::QueueWhatHasArrived() {
  arrived_.clear();
  io_.WaitForInput(clock_.Now(), arrived_);
  Queue(arrived_);
}

void Console::Present() {
  io_.Present(screen_);
}

}  // namespace eir
