#include "console/terminal/terminal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace eir {
namespace {

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Writes to a descriptor that does not block, waiting for room at most
// `bound_ms` at a time without progress. The bytes written.
std::size_t WriteWaitingForRoom(const char* bytes, std::size_t length, std::int64_t bound_ms) {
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
    if (left <= 0) {
      break;
    }
    // Until the terminal has room again, or the bound.
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    if (poll(&room, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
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
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + at, bytes.size() - at);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    at += static_cast<std::size_t>(written);
  }
}

int TerminalFlags() {
  return fcntl(STDOUT_FILENO, F_GETFL);
}

bool WriteWithin(const char* bytes, std::size_t length, std::chrono::milliseconds bound,
                 int found_flags) {
  if (found_flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, found_flags | O_NONBLOCK) < 0) {
    return false;
  }
  std::size_t at = WriteWaitingForRoom(bytes, length, bound.count());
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
