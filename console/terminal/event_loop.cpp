#include "console/terminal/event_loop.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "console/console.h"
#include "console/program_end.h"

namespace eir {
namespace {

// Keys taken from the library in one go: as many as the type-ahead queue
// holds, so that a burst of keys that arrives while the game polls counts
// whole, as the same keys typed one after another would have. The rest
// waits in the terminal, whose buffer is bounded; so a flood of typed
// keys costs no memory, and is read a part at a time while the game goes
// on.
constexpr std::size_t kBurstKeys = kTypeAheadKeys;
// A burst goes on past that within an Esc sequence, up to this many keys.
constexpr std::size_t kLongestBurst = kBurstKeys + 32;

// Readable polls in a row that read nothing before the terminal counts as
// gone: end of file, or a read error such as EIO. Each one is a poll that
// returns at once, so this never spins for long, and a read that gets
// bytes (even of keys that decode to nothing) starts the count afresh.
constexpr int kFailedReadsForGone = 10;

[[noreturn]] void TerminalGone() {
  throw FrontEndEnded{1, "the terminal went away"};
}

// Bytes the terminal has sent that nobody has read yet.
int BytesWaiting() {
  int bytes = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &bytes) != 0) {
    TerminalGone();
  }
  return bytes;
}

// Tells the library the terminal's size now.
void TakeTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    // Not resizeterm(): that also queues a KEY_RESIZE, which would report
    // this resize a second time with the next key.
    resize_term(size.ws_row, size.ws_col);
  }
}

}  // namespace

void EventLoop::Suspend(Stopping stopping) {
  def_prog_mode();
  endwin();
  struct sigaction previous {};
  struct sigaction stop_now {};
  stop_now.sa_handler = SIG_DFL;
  sigemptyset(&stop_now.sa_mask);
  sigaction(SIGTSTP, &stop_now, &previous);
  // Both return once continued.
  if (stopping == Stopping::kWholeJob) {
    kill(0, SIGTSTP);
  } else {
    raise(SIGTSTP);
  }
  sigaction(SIGTSTP, &previous, nullptr);
  reset_prog_mode();
  // The terminal may have changed size while another program had it.
  TakeTerminalSize();
}

bool EventLoop::ReadBurst() {
  burst_.clear();
  wint_t code = 0;
  int result = 0;
  while (burst_.size() < kBurstKeys ||
         (burst_.size() < kLongestBurst && EndsInsideEscape(burst_))) {
    if ((result = get_wch(&code)) == ERR) {
      keys_pending_ = false;
      return !burst_.empty();
    }
    burst_.push_back({result == KEY_CODE_YES, static_cast<std::uint32_t>(code)});
  }
  keys_pending_ = true;
  return true;
}

void EventLoop::ReadKeys(std::vector<InputEvent>& events, Wakeup& wakeup) {
  const bool pending = keys_pending_;
  const int waiting = pending ? 0 : BytesWaiting();
  if (!ReadBurst()) {
    // Bytes that make no key (a stray byte of a character) are read and
    // dropped; only a poll that says readable while nothing can be read,
    // or while nothing is taken, means the terminal is gone.
    const bool nothing_taken = waiting == 0 || BytesWaiting() >= waiting;
    if (pending || !nothing_taken) {
      failed_reads_ = 0;
    } else if (++failed_reads_ >= kFailedReadsForGone) {
      TerminalGone();
    }
    return;
  }
  failed_reads_ = 0;
  for (const DecodedKey& key : DecodeBurst(burst_)) {
    switch (key.action) {
      case DecodedKey::Action::kInput:
        events.push_back(key.event);
        break;
      case DecodedKey::Action::kSuspend:
        Suspend(Stopping::kWholeJob);
        wakeup.redraw = true;
        break;
      case DecodedKey::Action::kIgnore:
        break;
    }
  }
}

void EventLoop::TakeSignals(std::vector<InputEvent>& events, Wakeup& wakeup) {
  signals_.DrainWakeups();
  if (const int ending = signals_.EndingSignal(); ending != 0) {
    throw FrontEndEnded{128 + ending, {}, ending};
  }
  while (signals_.TakeInterrupt()) {
    events.push_back(InputEvent{InputEvent::Kind::kBreak, {}});
  }
  if (signals_.TakeResize()) {
    TakeTerminalSize();
    wakeup.redraw = true;
  }
  if (signals_.TakeStop()) {
    Suspend(Stopping::kThisProgram);
    wakeup.redraw = true;
  }
}

EventLoop::Wakeup EventLoop::Wait(std::optional<std::chrono::milliseconds> timeout,
                                  std::vector<InputEvent>& events) {
  // Every read drains the terminal library's queue, or says that it did
  // not, so the terminal's file descriptor tells the rest: sleep in
  // poll(), read only when it says there is something.
  Wakeup wakeup;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
  int poll_timeout = -1;
  if (keys_pending_) {
    poll_timeout = 0;
  } else if (timeout) {
    poll_timeout = static_cast<int>(std::max<long long>(timeout->count(), 0));
  }
  const int ready = poll(fds, 2, poll_timeout);
  if (ready < 0) {
    return wakeup;  // a signal: its byte in the pipe wakes the next poll
  }
  if ((fds[1].revents & POLLIN) != 0) {
    TakeSignals(events, wakeup);
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    TerminalGone();
  }
  if ((fds[0].revents & POLLIN) != 0 || keys_pending_) {
    ReadKeys(events, wakeup);
  }
  return wakeup;
}

}  // namespace eir
