/*
 * Runs a program as the child of a new pseudo-terminal and plays the terminal's part through the
 * master descriptor. Typing writes to it; reading polls it in bursts, and draining and waiting for
 * the exit are built on those bursts. The child's pid is shared state: it turns 0 once the exit
 * status has been collected.
 */
#include "pty_game.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace eir::bench {

std::string Repeat(const std::string& keys, int times) {
  std::string typed;
  for (int i = 0; i < times; ++i) {
    typed += keys;
  }
  return typed;
}

// Cell 19, for example, is two Downs (19 / 8) and three Rights (19 % 8) from the corner.
std::vector<std::string> KeysToCell(int cell) {
  // Eight rows up and seven columns left reach the corner from anywhere.
  return {Repeat(kUp, 8) + Repeat(kLeft, 7), Repeat(kDown, cell / 8) + Repeat(kRight, cell % 8)};
}

PtyGame::PtyGame(const char* binary, const std::vector<std::string>& environment) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  // Taken before the fork, so start-up times include the fork and the exec.
  started_ = SteadyClock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("ESCDELAY");
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    for (const std::string& setting : environment) {
      // putenv keeps the pointer itself; the strings last until exec copies them. Coming after the
      // lines above, these settings win over them.
      putenv(const_cast<char*>(setting.c_str()));
    }
    execl(binary, binary, static_cast<char*>(nullptr));
    // Reached when exec fails. _exit skips the exit handlers and stdio buffers inherited from the
    // parent, which would otherwise print its pending output twice.
    _exit(127);
  }
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

PtyGame::~PtyGame() {
  // Once the exit is collected the pid is 0, and kill(0) would signal the benchmark's own process
  // group.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

std::string PtyGame::ReadBurst(int quiet_ms, SteadyClock::time_point* last, int first_wait_ms) {
  std::string bytes;
  int wait = first_wait_ms;
  // Bounds a program that never falls quiet: 4 s in all with the default first wait.
  const auto give_up = SteadyClock::now() + std::chrono::milliseconds(first_wait_ms + 2000);
  while (SteadyClock::now() < give_up) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, wait) <= 0) {
      return bytes;
    }
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (last != nullptr) {
      *last = SteadyClock::now();
    }
    wait = quiet_ms;
  }
  return bytes;
}

std::string PtyGame::Drain(double seconds) {
  std::string bytes;
  const auto end = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                            std::chrono::duration<double>(seconds));
  while (SteadyClock::now() < end) {
    bytes += ReadBurst(1, nullptr, 10);
  }
  return bytes;
}

SteadyClock::time_point PtyGame::Type(const std::string& keys) {
  const auto now = SteadyClock::now();
  [[maybe_unused]] const ssize_t written = write(master_, keys.data(), keys.size());
  return now;
}

std::optional<int> PtyGame::WaitForExit(double seconds) {
  const auto give_up = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                std::chrono::duration<double>(seconds));
  while (pid_ > 0 && SteadyClock::now() < give_up) {
    int status = 0;
    // The status can be collected once, so a second call finds pid 0 and gives nullopt.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      // -1 stands for an end by a signal.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Keeps the terminal's buffer from filling, which would block the child in a write before it
    // could exit.
    Drain(0.01);
  }
  return std::nullopt;
}

}  // namespace eir::bench
