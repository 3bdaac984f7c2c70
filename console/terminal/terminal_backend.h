#pragma once
// The console shown in a real terminal through ncursesw: full screen, the
// text screen's own colours and glyphs, keys from the keyboard.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/screen.h"
#include "console/terminal/layout.h"
#include "console/terminal/signals.h"

namespace eir {

// Thrown from the input wait when the program must end at once: a signal
// that ends it, or a terminal that has gone away. Not a std::exception: it
// is no fault of the program, and it unwinds past the fault report.
struct TerminalEnded {
  int exit_status = 0;
  std::string message;  // for standard error, once the terminal is restored
};

// Why the terminal cannot be used, or nothing when it can. Checked before
// anything is drawn. May switch the program's locale to a UTF-8 one.
std::optional<std::string> TerminalProblem();

class TerminalBackend final : public Backend {
 public:
  // Enters full-screen mode; the destructor restores the terminal.
  explicit TerminalBackend(SpeakerSink& speaker);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  Nanoseconds Now() override;
  double SecondsSinceMidnight() override;
  void Present(const Screen& screen) override;
  void WaitForInput(std::optional<Nanoseconds> deadline, WaitReason reason,
                    std::vector<InputEvent>& events) override;
  SpeakerSink& Speaker() override { return speaker_; }

 private:
  enum class ColourMode { kNone, kEight, kSixteen, k256 };

  void SetUpColours();
  short PairNumber(int foreground, int background) const;
  void Relayout();
  void DrawCell(int row, int column, const Cell& cell);
  void DrawCursor();
  void DrawNotice();
  // Lays the picture out for the terminal's size and draws all of it.
  void RedrawWhole();
  // Turns the blinking cells on or off when their half period is over.
  void UpdateBlink();
  void ReadKeys(std::vector<InputEvent>& events);
  void TakeSignals(std::vector<InputEvent>& events);  // may throw TerminalEnded
  void Suspend();

  SpeakerSink& speaker_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::unique_ptr<SignalWatch> signals_;
  ColourMode colour_mode_ = ColourMode::kNone;
  TerminalLayout layout_;
  Screen shown_;  // what the terminal shows now
  bool shown_valid_ = false;
  bool blink_visible_ = true;
  Nanoseconds next_blink_{0};
  int empty_reads_ = 0;
};

}  // namespace eir
