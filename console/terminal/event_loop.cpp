#include "console/terminal/event_loop.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_ended.h"

namespace eir {

void EventLoop::Suspend() {
  def_prog_mode();
  endwin();
  struct sigaction previous {};
  struct sigaction stop_now {};
  stop_now.sa_handler = SIG_DFL;
  sigemptyset(&stop_now.sa_mask);
  sigaction(SIGTSTP, &stop_now, &previous);
  kill(0, SIGTSTP);  // returns once continued
  sigaction(SIGTSTP, &previous, nullptr);
  reset_prog_mode();
}

void EventLoop::ReadKeys(std::vector<InputEvent>& events, Wakeup& wakeup) {
  wint_t code = 0;
  int result = 0;
  while ((result = get_wch(&code)) != ERR) {
    const DecodedKey key = DecodeKey(result == KEY_CODE_YES, static_cast<std::uint32_t>(code));
    switch (key.action) {
      case DecodedKey::Action::kInput:
        events.push_back(key.event);
        break;
      case DecodedKey::Action::kResize:
        wakeup.redraw = true;
        break;
      case DecodedKey::Action::kSuspend:
        Suspend();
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
    throw TerminalEnded{128 + ending, {}};
  }
  while (signals_.TakeInterrupt()) {
    events.push_back(InputEvent{InputEvent::Kind::kBreak, {}});
  }
  if (signals_.TakeResize()) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resizeterm(size.ws_row, size.ws_col);
    }
    wakeup.redraw = true;
  }
}

EventLoop::Wakeup EventLoop::Wait(std::chrono::milliseconds timeout,
                                  std::vector<InputEvent>& events) {
  // Every read drains the terminal library's queue, so the terminal's file
  // descriptor tells the whole truth: sleep in poll(), read only when it
  // says there is something.
  Wakeup wakeup;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
  const int ready = poll(fds, 2, static_cast<int>(std::max<long long>(timeout.count(), 0)));
  if (ready <= 0) {
    return wakeup;
  }
  if ((fds[1].revents & POLLIN) != 0) {
    TakeSignals(events, wakeup);
  }
  if ((fds[0].revents & POLLIN) != 0) {
    const std::size_t count = events.size();
    ReadKeys(events, wakeup);
    // Readable, yet nothing to read again and again: the end of input.
    // Never spin on it.
    empty_reads_ = events.size() == count ? empty_reads_ + 1 : 0;
    if (empty_reads_ > 100) {
      throw TerminalEnded{1, "the terminal went away"};
    }
  } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw TerminalEnded{1, "the terminal went away"};
  }
  return wakeup;
}

}  // namespace eir
