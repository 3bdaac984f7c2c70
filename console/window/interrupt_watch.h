#pragma once
// SIGINT sent to the window game (kill -INT, or Ctrl+C in the terminal it
// was started from) is the Break, as Ctrl+C typed into the window is. No
// handler may call SDL, so the signal is blocked in every thread and one
// thread of its own takes it and wakes the event loop with an SDL event.

#include <SDL_events.h>

#include <csignal>
#include <thread>

namespace eir {

// The event that each SIGINT puts in SDL's queue.
inline constexpr Uint32 kInterruptEvent = SDL_USEREVENT;

// Made before SDL starts, so that every thread started after it (SDL's,
// the speaker's) has SIGINT blocked too; one that comes meanwhile waits.
class InterruptBlock {
 public:
  InterruptBlock();
  // Unblocks SIGINT on this thread: from then on it ends the program.
  ~InterruptBlock();
  InterruptBlock(const InterruptBlock&) = delete;
  InterruptBlock& operator=(const InterruptBlock&) = delete;

 private:
  sigset_t before_{};
};

// Made once SDL's events run, while an InterruptBlock lives.
class InterruptWatch {
 public:
  // Ends the program (ProgramEnd::CannotStart) when the signal cannot be
  // watched.
  InterruptWatch();
  // Ends the thread.
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

 private:
  void Watch() const;

  int signals_ = -1;  // signalfd of SIGINT
  int stop_ = -1;     // eventfd, readable when the thread must end
  std::thread thread_;
};

}  // namespace eir
