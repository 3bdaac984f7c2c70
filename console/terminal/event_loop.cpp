#include "console/terminal/event_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console/ending.h"

namespace eir {
namespace {

// How long a lone Esc waits for the rest of a sequence before it is the
// Esc key: the terminal sends a sequence's bytes together, and a person
// does not type that fast. ESCDELAY, as curses programs read it, wins.
constexpr std::chrono::milliseconds kEscapeDelay{25};

// Bytes read in one wait at most, so that a flood of typed keys cannot
// keep the game from going on; the rest is read at the next wait.
constexpr std::size_t kMostBytesAtOnce = 1 << 16;

[[noreturn]] void TerminalGone() {
  throw ProgramEnd::DisplayGone("the terminal went away");
}

std::chrono::milliseconds EscapeDelay() {
  const char* setting = std::getenv("ESCDELAY");
  if (setting == nullptr || *setting == 0) {
    return kEscapeDelay;
  }
  return std::chrono::milliseconds(std::clamp(std::atoi(setting), 0, 10'000));
}

}  // namespace

EventLoop::EventLoop(TerminalSession& session)
    : session_(session), parser_(session.key_strings()), escape_delay_(EscapeDelay()) {}

std::optional<std::chrono::milliseconds> EventLoop::EscapeWait() const {
  if (!parser_.Pending()) {
    return std::nullopt;
  }
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - last_byte_);
  return std::max(escape_delay_ - waited, std::chrono::milliseconds{0});
}

void EventLoop::ReadKeys() {
  char buffer[4096];
  for (std::size_t total = 0; total < kMostBytesAtOnce;) {
    const ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length == 0 || (length < 0 && errno != EAGAIN)) {
      TerminalGone();  // the end of its input, or EIO: hung up
    }
    if (length < 0) {
      return;
    }
    const std::vector<DecodedKey> keys =
        parser_.Add(std::string_view(buffer, static_cast<std::size_t>(length)));
    parsed_.insert(parsed_.end(), keys.begin(), keys.end());
    last_byte_ = std::chrono::steady_clock::now();
    total += static_cast<std::size_t>(length);
    if (static_cast<std::size_t>(length) < sizeof buffer) {
      return;  // all that it had
    }
    pollfd more{STDIN_FILENO, POLLIN, 0};
    if (poll(&more, 1, 0) <= 0 || (more.revents & POLLIN) == 0) {
      return;
    }
  }
}

void EventLoop::ActOnSignals(Wakeup& wakeup) {
  SignalWatch& signals = session_.signals();
  signals.DrainWakeups();
  while (signals.ConsumeInterrupt()) {
    ++breaks_;
  }
  if (signals.ConsumeResize()) {
    wakeup.redraw = true;
  }
  if (signals.ConsumeStop()) {
    session_.Suspend(TerminalSession::Stopping::kThisProgram);
    wakeup.redraw = true;
  }
  if (signals.ConsumeContinue()) {
    session_.Reclaim();
    wakeup.redraw = true;
  }
}

void EventLoop::Deliver(std::vector<InputEvent>& events, Wakeup& wakeup) {
  // The console's queue takes no more keys than it holds, and one break
  // stops the program as well as many: the rest is dropped here, so that
  // a flood costs no memory.
  std::size_t keys = 0;
  bool broken = false;
  const auto add_break = [&] {
    if (!broken) {
      events.push_back(InputEvent{InputEvent::Kind::kBreak, {}});
      broken = true;
    }
  };
  for (; breaks_ > 0; --breaks_) {
    add_break();
  }
  for (const DecodedKey& key : parsed_) {
    if (key.action == DecodedKey::Action::kSuspend) {
      session_.Suspend(TerminalSession::Stopping::kWholeJob);
      wakeup.redraw = true;
    } else if (key.event.kind == InputEvent::Kind::kBreak) {
      add_break();
    } else if (TypeAheadHasRoom(keys)) {
      events.push_back(key.event);
      ++keys;
    }
  }
  parsed_.clear();
}

EventLoop::Wakeup EventLoop::Sleep(std::optional<std::chrono::milliseconds> timeout,
                                   std::vector<InputEvent>& events) {
  Wakeup wakeup;
  const std::optional<std::chrono::milliseconds> escape_wait = EscapeWait();
  std::optional<std::chrono::milliseconds> wait = timeout;
  if (escape_wait && (!wait || *escape_wait < *wait)) {
    wait = escape_wait;
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_.signals().wake_fd(), POLLIN, 0}};
  const int poll_timeout = wait ? static_cast<int>(std::max<long long>(wait->count(), 0)) : -1;
  if (poll(fds, 2, poll_timeout) < 0) {
    return wakeup;  // a signal: its byte in the pipe wakes the next poll
  }
  if ((fds[1].revents & POLLIN) != 0) {
    ActOnSignals(wakeup);
  }
  if ((fds[0].revents & POLLNVAL) != 0) {
    TerminalGone();
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    ReadKeys();
  }
  if (const auto left = EscapeWait(); left && left->count() == 0) {
    const std::vector<DecodedKey> keys = parser_.Timeout();
    parsed_.insert(parsed_.end(), keys.begin(), keys.end());
  }
  Deliver(events, wakeup);
  return wakeup;
}

}  // namespace eir
