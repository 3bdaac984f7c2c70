#pragma once
// A backend with no terminal and no sound device, for tests: scripted key
// presses, a fake clock that moves only when the program waits, and a
// record of the tones played.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"

namespace eir {

// Thrown when the program waits for a key that the script does not have:
// the scripted run is over. Deliberately not a std::exception, so that
// nothing mistakes it for a fault of the program.
struct ScriptExhausted {};

struct PlayedTone {
  int frequency_hz = 0;
  Nanoseconds start{0};
  Nanoseconds duration{0};
};

class HeadlessBackend final : public Backend {
 public:
  // When a scripted press arrives.
  enum class Arrival {
    kNextKeyWait,   // when the program next polls or waits for a key
    kNextToneWait,  // while the program next waits for a tone to end
    kAtTime,        // at a given time on the fake clock
  };

  HeadlessBackend() = default;

  // Script building; events arrive in the order they were added.
  HeadlessBackend& Press(std::string key, Arrival arrival = Arrival::kNextKeyWait);
  HeadlessBackend& PressAt(Nanoseconds time, std::string key);
  HeadlessBackend& PressShift(Arrival arrival = Arrival::kNextKeyWait);
  HeadlessBackend& PressBreak(Arrival arrival = Arrival::kNextKeyWait);
  // Called when the program waits for a key and the script has none left:
  // a test's player can look at the screen and add presses.
  void SetPlayer(std::function<void()> player) { player_ = std::move(player); }
  void StartInTextMode40(bool yes) { starts_in_text_mode_40_ = yes; }
  void SetTimeOfDay(double seconds_since_midnight) {
    time_of_day_at_start_ = seconds_since_midnight;
  }

  std::size_t pending_presses() const { return script_.size(); }
  const std::vector<PlayedTone>& tones() const { return speaker_.tones; }
  int silences() const { return speaker_.silences; }

  Nanoseconds Now() override { return now_; }
  double SecondsSinceMidnight() override;
  bool StartsInTextMode40() const override { return starts_in_text_mode_40_; }
  void Present(const Screen& screen) override;
  void WaitForInput(std::optional<Nanoseconds> deadline, WaitReason reason,
                    std::vector<InputEvent>& events) override;
  SpeakerSink& Speaker() override { return speaker_; }

 private:
  struct Scripted {
    InputEvent event;
    Arrival arrival = Arrival::kNextKeyWait;
    Nanoseconds time{0};
  };

  class RecordingSpeaker final : public SpeakerSink {
   public:
    explicit RecordingSpeaker(const Nanoseconds& now) : now_(now) {}
    void Start(int frequency_hz, Nanoseconds duration) override {
      tones.push_back({frequency_hz, now_, duration});
    }
    void Silence() override { ++silences; }
    std::vector<PlayedTone> tones;
    int silences = 0;

   private:
    const Nanoseconds& now_;
  };

  bool ArrivesNow(const Scripted& next, WaitReason reason) const;

  std::deque<Scripted> script_;
  std::function<void()> player_;
  Nanoseconds now_{0};
  double time_of_day_at_start_ = 12 * 3600.0;
  bool starts_in_text_mode_40_ = false;
  int empty_polls_ = 0;
  RecordingSpeaker speaker_{now_};
};

}  // namespace eir
