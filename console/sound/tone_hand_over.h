#pragma once
// The console's tones on their way to the thread that renders them, which
// must never wait for the console's: a ring of fixed size that one thread
// fills and one empties, with no lock and no allocation. The one that
// empties it is the one that owns the tone track at the time: SDL's audio
// thread while the device is open, the speaker's thread while it is not.

#include <array>
#include <atomic>
#include <cstddef>
#include <new>

#include "console/clock.h"
#include "console/tones/tone_track.h"

namespace eir {

struct ToneCommand {
  enum class Kind { kPlay, kStopAt, kSilence };
  Kind kind = Kind::kPlay;
  int frequency_hz = 0;
  Nanoseconds time{0};  // a tone's start, or where the sound stops
  Nanoseconds duration{0};
};

class ToneHandOver {
 public:
  // The console's thread. False when the ring is full, which takes a
  // device that has not taken a tone for longer than it may: the command
  // is dropped.
  bool Push(const ToneCommand& command) {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    if (written - read_.load(std::memory_order_acquire) == kCapacity) {
      return false;
    }
    slots_[written % kCapacity] = command;
    written_.store(written + 1, std::memory_order_seq_cst);
    return true;
  }

  bool empty() const {
    return read_.load(std::memory_order_seq_cst) == written_.load(std::memory_order_seq_cst);
  }

  // The track's owner: everything handed over so far, in order. A tone
  // that finds no memory is left out; a tone is not worth more.
  void MoveInto(ToneTrack& track) {
    const std::size_t written = written_.load(std::memory_order_acquire);
    for (std::size_t read = read_.load(std::memory_order_relaxed); read != written; ++read) {
      Apply(slots_[read % kCapacity], track);
      read_.store(read + 1, std::memory_order_seq_cst);
    }
  }

  // The track's owner, when the speaker has gone silent.
  void Drop() { read_.store(written_.load(std::memory_order_acquire), std::memory_order_seq_cst); }

 private:
  // More than the tones of the longest a device may keep them waiting:
  // the console hands over at most one a tick.
  static constexpr std::size_t kCapacity = 256;

  static void Apply(const ToneCommand& command, ToneTrack& track) {
    switch (command.kind) {
      case ToneCommand::Kind::kPlay:
        try {
          track.Play(command.frequency_hz, command.time, command.duration);
        } catch (const std::bad_alloc&) {
        }
        break;
      case ToneCommand::Kind::kStopAt:
        track.StopAt(command.time);
        break;
      case ToneCommand::Kind::kSilence:
        track.Silence();
        break;
    }
  }

  std::array<ToneCommand, kCapacity> slots_{};
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> read_{0};
};

}  // namespace eir
