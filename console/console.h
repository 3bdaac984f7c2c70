#pragma once
// The one way the game reaches the text screen, keyboard, speaker and
// clock. A pure model of the 40 x 25 text mode with its exact rules; a
// front end shows it and feeds it input.

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/fault_location.h"
#include "console/input.h"
#include "console/io.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/speaker.h"

namespace eir {

// One clock tick of the speaker's timing: 1/18.2 s.
inline constexpr Nanoseconds kClockTick{54'945'055};

// A tone asked for this soon after the previous one ended still follows
// it directly: a game this late to its next tone, on a busy machine, does
// not break the sound (one asked for before that end joins it, however
// late the wait wakes up). A speaker sounds such a tone whole (speaker.h).
inline constexpr Nanoseconds kToneFollowsAtOnce = std::chrono::milliseconds(10);

class Console {
 public:
  using Where = FaultLocation;

  // Built from its parts: the screen and keyboard, the speaker, the clock.
  Console(Io& io, Speaker& speaker, Clock& clock);

  // Switches to 40 x 25 colour text, blank in light grey on black with the
  // cursor at (1, 1), unless the display is in that mode already.
  void SetTextMode();
  // Foreground 0..31 (16 + n is colour n blinking), background 0..7.
  void SetColor(int foreground, int background, Where where = Where::Here());
  void Locate(int row, int column, Where where = Where::Here());
  // Also sets the cursor's visibility (0 or 1) and its shape in scan lines.
  void Locate(int row, int column, int visible, int start_line, int stop_line,
              Where where = Where::Here());
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  void WriteNumber(std::int16_t number);
  void PokeChar(int row, int column, std::uint8_t code, Where where = Where::Here());

  // The next queued key, or "" at once if there is none.
  std::string ReadKey();
  // Waits for the next key press; the pressed key stays queued.
  void WaitKey();
  // Waits for the previous tone to end, starts this one and returns.
  void Tone(int frequency_hz, int duration_ticks, Where where = Where::Here());

  double ClockSeconds();
  void Randomize(double seed);
  double Random();

  // Lets the sound asked for so far end in full, and ends the program.
  [[noreturn]] void EndProgram();

  // Used when the program stops after Ctrl+Break or a fault: the sound
  // stops at once.
  void Silence();
  void DiscardTypeAhead();
  // Shows the screen as the model has it now.
  void Present();

  const Screen& screen() const { return screen_; }
  Attribute color() const { return color_; }
  const std::deque<std::string>& type_ahead() const { return type_ahead_; }

 private:
  void LineEnd();
  void ScrollWindow();
  void PutCharacter(char code);
  // Puts input events into the type-ahead queue; returns whether any of
  // them was a key press.
  bool Queue(const std::vector<InputEvent>& events);
  void StopIfBreakPending();
  // Until `time` on the clock, taking what arrives meanwhile.
  void WaitUntil(Nanoseconds time);
  // Whatever has arrived by now, without waiting.
  void QueueWhatHasArrived();

  Io& io_;
  Speaker& speaker_;
  Clock& clock_;
  Screen screen_;
  Attribute color_ = Attribute::Of(7, 0);
  // No display that a front end shows is in the text mode at start.
  bool text_mode_40_ = false;
  std::deque<std::string> type_ahead_;
  bool break_pending_ = false;
  // The speaker is told of the first key: a tone may soon follow it.
  bool key_seen_ = false;
  // The screen as the last `ReadKey` that found nothing left it, while no
  // key has been read since: a poll loop that has gone round once without
  // a key or a change.
  std::optional<Screen> idle_poll_screen_;
  std::optional<Nanoseconds> tone_end_;  // of the last tone, once there is one
  std::mt19937_64 generator_;
  std::vector<InputEvent> arrived_;
};

}  // namespace eir
