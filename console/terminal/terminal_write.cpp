#include "console/terminal/terminal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "console/terminal/ending_signals.h"

namespace eir {
namespace {

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// A terminal that has taken nothing of a picture for this long has stopped
// reading: the ending signals come in while the game waits on it.
constexpr std::int64_t kStalledMs = 500;

// Writes to a descriptor that does not block, waiting for room at most
// `bound_ms` at a time without progress (-1: for as long as it takes),
// with `wait_mask` as the signal mask while it waits (none: as it is).
// The bytes written.
std::size_t WriteWaitingForRoom(const char* bytes, std::size_t length, std::int64_t bound_ms,
                                const sigset_t* wait_mask) {
  const bool bounded = bound_ms >= 0;
  std::int64_t give_up = NowMs() + bound_ms;
  std::size_t at = 0;
  while (at < length) {
    const ssize_t written = write(STDOUT_FILENO, bytes + at, length - at);
    if (written > 0) {
      at += static_cast<std::size_t>(written);
      give_up = NowMs() + bound_ms;
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) {
      break;  // gone
    }
    const std::int64_t left = give_up - NowMs();
    if (bounded && left <= 0) {
      break;
    }
    // Until the terminal has room again, or the bound.
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    const timespec wait{left / 1000, (left % 1000) * 1'000'000};
    if (ppoll(&room, 1, bounded ? &wait : nullptr, wait_mask) < 0 && errno != EINTR) {
      break;
    }
    if ((room.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      break;
    }
  }
  return at;
}

}  // namespace

void WriteToTerminal(std::string_view bytes) {
  if (bytes.empty()) {
    return;
  }
  // A signal that ends the game waits for the picture to be whole, unless
  // the terminal takes nothing for a while: its handler then drops what
  // the terminal has not read, the broken sequence's start with it. A
  // descriptor that does not block lets the game wait in ppoll, where
  // they may come in, rather than inside write, where they cannot.
  const EndingSignalsHeld held;
  const int flags = TerminalFlags();
  if (flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) < 0) {
    return;  // gone
  }
  const std::size_t at = WriteWaitingForRoom(bytes.data(), bytes.size(), kStalledMs, nullptr);
  if (at < bytes.size()) {
    WriteWaitingForRoom(bytes.data() + at, bytes.size() - at, -1, &held.before());
  }
  fcntl(STDOUT_FILENO, F_SETFL, flags);
}

int TerminalFlags() {
  return fcntl(STDOUT_FILENO, F_GETFL);
}

bool WriteWithin(const char* bytes, std::size_t length, std::chrono::milliseconds bound,
                 int found_flags) {
  if (found_flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, found_flags | O_NONBLOCK) < 0) {
    return false;
  }
  std::size_t at = WriteWaitingForRoom(bytes, length, bound.count(), nullptr);
  if (at < length) {
    // A last try: what the terminal has not read of the picture would only
    // be drawn over, and once it is dropped the rest fits.
    tcflush(STDOUT_FILENO, TCOFLUSH);
    const ssize_t written = write(STDOUT_FILENO, bytes + at, length - at);
    at += written > 0 ? static_cast<std::size_t>(written) : 0;
  }
  fcntl(STDOUT_FILENO, F_SETFL, found_flags);
  return at == length;
}

}  // namespace eir
