#pragma once
// The console's parts with no terminal and no sound device, for tests:
// scripted key presses, a fake clock that moves only when the program
// waits, and a record of the tones played.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/io.h"
#include "console/speaker.h"

namespace eir {

// Thrown when the program waits for a key that the script does not have:
// the scripted run is over. Deliberately not a std::exception, so that
// nothing mistakes it for a fault of the program.
struct ScriptExhausted {};

struct PlayedTone {
  int frequency_hz = 0;
  Nanoseconds start{0};  // where the console placed it
  Nanoseconds duration{0};
  Nanoseconds asked_at{0};  // when it was handed over, by the fake clock
};

class HeadlessBackend {
 public:
  // When a scripted press arrives.
  enum class Arrival {
    kNextKeyWait,   // when the program next waits for a key, one press a wait
    kNextToneWait,  // while the program next waits for a tone to end
    kAtTime,        // at a given time on the fake clock
  };

  HeadlessBackend() = default;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // The parts a console is built from.
  Io& io() { return io_; }
  Speaker& speaker() { return speaker_; }
  Clock& clock() { return clock_; }

  // Script building; events arrive in the order they were added.
  HeadlessBackend& Press(std::string key, Arrival arrival = Arrival::kNextKeyWait);
  HeadlessBackend& PressAt(Nanoseconds time, std::string key);
  HeadlessBackend& PressShift(Arrival arrival = Arrival::kNextKeyWait);
  HeadlessBackend& PressBreak(Arrival arrival = Arrival::kNextKeyWait);
  // Called when the program waits for a key and the script has none left:
  // a test's player can look at the screen and add presses.
  void SetPlayer(std::function<void()> player) { player_ = std::move(player); }
  void SetTimeOfDay(double seconds_since_midnight) {
    time_of_day_at_start_ = seconds_since_midnight;
  }
  // Every wait that ends at a deadline wakes this much after it, as on a
  // busy machine.
  void WakeLate(Nanoseconds late) { wake_late_ = late; }

  Nanoseconds Now() const { return now_; }
  std::size_t pending_presses() const { return script_.size(); }
  const std::vector<PlayedTone>& tones() const { return speaker_.tones; }
  int silences() const { return speaker_.silences; }
  // The times the sound was told to stop at.
  const std::vector<Nanoseconds>& stops() const { return speaker_.stops; }

 private:
  struct Scripted {
    InputEvent event;
    Arrival arrival = Arrival::kNextKeyWait;
    Nanoseconds time{0};
  };

  // A wait of the program, as the script sees it.
  enum class Wait {
    kCollectOnly,  // takes what has arrived, at once
    kUntilTime,    // a tone's end
    kForKey,       // for as long as it takes
  };

  class ScriptedIo final : public Io {
   public:
    explicit ScriptedIo(HeadlessBackend& backend) : backend_(backend) {}
    // The tests read the console's own screen.
    void Present(const Screen& /*screen*/) override {}
    void WaitForInput(std::optional<Nanoseconds> deadline,
                      std::vector<InputEvent>& events) override {
      backend_.WaitForInput(deadline, events);
    }

   private:
    HeadlessBackend& backend_;
  };

  class FakeClock final : public Clock {
   public:
    explicit FakeClock(HeadlessBackend& backend) : backend_(backend) {}
    Nanoseconds Now() override { return backend_.now_; }
    double SecondsSinceMidnight() override;

   private:
    HeadlessBackend& backend_;
  };

  class RecordingSpeaker final : public Speaker {
   public:
    explicit RecordingSpeaker(const Nanoseconds& now) : now_(now) {}
    void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) override {
      tones.push_back({frequency_hz, start, duration, now_});
    }
    void StopAt(Nanoseconds time) override { stops.push_back(time); }
    void Silence() override { ++silences; }
    std::vector<PlayedTone> tones;
    std::vector<Nanoseconds> stops;
    int silences = 0;

   private:
    const Nanoseconds& now_;
  };

  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events);
  bool ArrivesNow(const Scripted& next, Wait wait) const;

  std::deque<Scripted> script_;
  std::function<void()> player_;
  Nanoseconds now_{0};
  Nanoseconds wake_late_{0};
  double time_of_day_at_start_ = 12 * 3600.0;
  ScriptedIo io_{*this};
  FakeClock clock_{*this};
  RecordingSpeaker speaker_{now_};
};

}  // namespace eir
