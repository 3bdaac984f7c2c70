/*
 * Lets a SIGINT reach the event loop as an SDL event: while it is blocked the signal stays
 * pending, and the watching thread reads it from a signalfd and pushes kInterruptEvent. The same
 * poll also waits on an eventfd, through which the destructor ends the thread.
 */
#include "console/window/interrupt_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

#include "console/ending.h"
#include "console/window/window_session.h"

namespace eir {
namespace {

sigset_t Interrupt() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

InterruptBlock::InterruptBlock() {
  const sigset_t interrupt = Interrupt();
  pthread_sigmask(SIG_BLOCK, &interrupt, &before_);
}

InterruptBlock::~InterruptBlock() {
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

InterruptWatch::InterruptWatch() {
  const sigset_t interrupt = Interrupt();
  signals_ = signalfd(-1, &interrupt, SFD_CLOEXEC);
  stop_ = eventfd(0, EFD_CLOEXEC);
  // Either may fail alone. The one that opened is closed here, since a constructor that throws
  // gets no destructor call.
  if (signals_ < 0 || stop_ < 0) {
    if (signals_ >= 0) {
      close(signals_);
    }
    if (stop_ >= 0) {
      close(stop_);
    }
    throw ProgramEnd::CannotStart("SIGINT cannot be watched");
  }
  thread_ = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch() {
  // Adding 1 makes the eventfd readable, which ends the poll. The thread uses both descriptors
  // until the join, so they are closed after it.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
  thread_.join();
  close(signals_);
  close(stop_);
}

void InterruptWatch::Watch() const {
  for (;;) {
    pollfd fds[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      continue;  // EINTR: a signal that is not blocked here
    }
    // Stop goes first: a SIGINT that comes together with it is left unread.
    if ((fds[1].revents & POLLIN) != 0) {
      return;
    }
    signalfd_siginfo info{};
    if ((fds[0].revents & POLLIN) != 0 && read(signals_, &info, sizeof info) == sizeof info) {
      // SDL's queue takes events from any thread, and wakes its wait.
      SDL_Event event{};
      event.type = kInterruptEvent;
      SDL_PushEvent(&event);
    }
  }
}

}  // namespace eir
