#pragma once
// The one way the game reaches the text screen, keyboard, speaker and
// clock. A pure model of the 40 x 25 text mode with its exact rules; a
// backend shows it and feeds it input.

#include <cstdint>
#include <deque>
#include <random>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"

namespace eir {

// One clock tick of the speaker's timing: 1/18.2 s.
inline constexpr Nanoseconds kClockTick{54'945'055};

// A tone asked for this soon after the previous one ended counts as
// following it directly.
inline constexpr Nanoseconds kToneFollowsAtOnce = std::chrono::milliseconds(5);

// How long `ReadKey` may sleep in the backend while it has nothing to
// return. A key, a break or a resize ends the sleep at once and nothing the
// game shows depends on how often an empty poll comes back, so this only
// sets how often an idle poll loop wakes up: each wake-up costs tens of
// microseconds of CPU on a virtual machine, and 40 a second stay well under
// a hundredth of a core.
inline constexpr Nanoseconds kIdlePollWait = std::chrono::milliseconds(25);

// Key strings as `ReadKey` returns them.
namespace keys {
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline std::string Extended(char scan_code) {
  return std::string{'\0', scan_code};
}
inline const std::string kUp = Extended('H');
inline const std::string kDown = Extended('P');
inline const std::string kLeft = Extended('K');
inline const std::string kRight = Extended('M');
}  // namespace keys

class Console {
 public:
  using Where = std::source_location;

  explicit Console(Backend& backend);

  // Switches to 40 x 25 colour text, blank in light grey on black with the
  // cursor at (1, 1), unless the display is in that mode already.
  void SetTextMode();
  // Foreground 0..31 (16 + n is colour n blinking), background 0..7.
  void SetColor(int foreground, int background, Where where = Where::current());
  void Locate(int row, int column, Where where = Where::current());
  // Also sets the cursor's visibility (0 or 1) and its shape in scan lines.
  void Locate(int row, int column, int visible, int start_line, int stop_line,
              Where where = Where::current());
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  void WriteNumber(std::int16_t number);
  void PokeChar(int row, int column, std::uint8_t code, Where where = Where::current());

  // The next queued key, or "" at once if there is none.
  std::string ReadKey();
  // Waits for the next key press; the pressed key stays queued.
  void WaitKey();
  // Waits for the previous tone to end, starts this one and returns.
  void Tone(int frequency_hz, int duration_ticks, Where where = Where::current());

  double ClockSeconds();
  void Randomize(double seed);
  double Random();

  [[noreturn]] void EndProgram();

  // Used when the program stops after Ctrl+Break or a fault.
  void Silence();
  void DiscardTypeAhead();
  // Shows the screen as the model has it now.
  void Present();

  const Screen& screen() const { return screen_; }
  bool text_mode_40() const { return text_mode_40_; }
  Attribute color() const { return color_; }
  const std::deque<std::string>& type_ahead() const { return type_ahead_; }

 private:
  void LineEnd();
  void ScrollWindow();
  void PutCharacter(char code);
  // Takes input events into the type-ahead queue; returns whether any of
  // them was a key press.
  bool Take(const std::vector<InputEvent>& events);
  void StopIfBreakPending();

  Backend& backend_;
  Screen screen_;
  Attribute color_ = Attribute::Of(7, 0);
  bool text_mode_40_;
  std::deque<std::string> type_ahead_;
  bool break_pending_ = false;
  bool just_read_a_key_ = false;
  Nanoseconds tone_end_{0};
  std::mt19937_64 generator_;
  std::vector<InputEvent> arrived_;
};

}  // namespace eir
