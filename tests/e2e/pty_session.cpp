/*
 * Runs the game in a forked child on the slave side of a pseudo-terminal, while the test keeps the
 * non-blocking master side. Output piles up in one buffer that the waiting methods search and that
 * Take() empties. Waits run against a steady-clock deadline and mostly read as they go, so that
 * the child does not stall on a full terminal. Whether the child is asleep, and in which system
 * call, is learnt from /proc rather than from the child itself.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/process_stats.h"
#include "tmux_session.h"

namespace eir::e2e {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Runs in the forked child and never returns. If the exec fails, _exit gives status 127 without
// running the exit handlers or flushing the stream buffers copied from the test process.
[[noreturn]] void RunGame(const PtySession::Options& options, int slave) {
  // Some of the signals tried end a process with a core dump.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (!options.controlling) {
    setsid();  // a new session, and no controlling terminal in it
  }
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  // A slave that is itself descriptor 0, 1 or 2 must stay open, as closing it would take away a
  // standard stream.
  if (slave > STDERR_FILENO) {
    close(slave);
  }
  // Comes after the dup2 calls, which would open standard error again.
  if (options.stderr_closed) {
    close(STDERR_FILENO);
  }
  unsetenv("COLORTERM");
  unsetenv("NO_COLOR");
  unsetenv("TMUX");  // a multiplexer the tests run in is none of the game's
  unsetenv("STY");
  unsetenv("ESCDELAY");
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  // Applied last, so a test can override the defaults above or bring back a variable just removed.
  // putenv keeps the pointer itself, which stays good because `options` lives until the exec.
  for (const std::string& setting : options.environment) {
    putenv(const_cast<char*>(setting.c_str()));
  }
  const std::string binary = GameBinary();
  execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

PtySession::PtySession(const Options& options) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  pid_ = fork();
  if (pid_ == 0) {
    // A master left open in the child would keep the terminal alive after CloseTerminal(), and no
    // hang-up would come.
    close(master_);
    if (options.controlling) {
      // Only a session leader without a controlling terminal can take one, so setsid must come
      // before TIOCSCTTY.
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
    }
    RunGame(options, slave);
  }
  // While the test held the slave too, the master would never report that the game's side had
  // closed.
  close(slave);
  fcntl(master_, F_SETFL, O_NONBLOCK | fcntl(master_, F_GETFL));
}

PtySession::~PtySession() {
  // An unset status means the child has not been reaped, so its pid cannot have passed to another
  // process.
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) {
    close(master_);
  }
}

// Makes one read at most and returns as soon as something arrives, so `seconds` limits only the
// wait for the first byte.
void PtySession::ReadFor(double seconds) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(seconds * 1000)) <= 0) {
    return;
  }
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    read_.append(buffer, static_cast<std::size_t>(n));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // hung up: no spinning
  }
}

bool PtySession::ReadUntil(const std::string& needle, double seconds) {
  const auto give_up = After(seconds);
  while (read_.find(needle) == std::string::npos && Clock::now() < give_up) {
    ReadFor(0.05);
  }
  return read_.find(needle) != std::string::npos;
}

void PtySession::ReadUntilQuiet(double quiet_seconds, double seconds) {
  const auto give_up = After(seconds);
  while (read_.empty() && Clock::now() < give_up) {
    ReadFor(0.05);
  }
  // Each arrival starts a new quiet period; the loop ends when a whole one adds nothing.
  for (std::size_t before = 0; before != read_.size() && Clock::now() < give_up;) {
    before = read_.size();
    ReadFor(quiet_seconds);
  }
}

bool PtySession::ReadUntilWaitingForAKey(std::optional<long> woken_after, double seconds) {
  const auto give_up = After(seconds);
  // Without the count, the sleep the game was in before it noticed new input would pass for the
  // one after it. With `woken_after` 12, the count must reach 13.
  while ((woken_after && WakeUps() <= *woken_after) || !PollingWithoutTimeout()) {
    if (Clock::now() >= give_up) {
      return false;
    }
    ReadFor(0.01);
  }
  // All it wrote before it went to sleep is there to read.
  for (std::size_t before = 0; before != read_.size();) {
    before = read_.size();
    ReadFor(0);
  }
  return true;
}

void PtySession::ReadToTheEnd(double seconds) {
  const auto give_up = After(seconds);
  while (master_ >= 0 && Clock::now() < give_up) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 50) <= 0) {
      continue;
    }
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      read_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EAGAIN) {
      return;  // no one has the terminal open any more
    }
  }
}

std::string PtySession::Take() {
  std::string taken;
  taken.swap(read_);
  return taken;
}

void PtySession::Type(const std::string& bytes, double seconds) {
  const auto give_up = After(seconds);
  for (std::size_t at = 0; at < bytes.size() && Clock::now() < give_up;) {
    const ssize_t written = write(master_, bytes.data() + at, bytes.size() - at);
    if (written > 0) {
      at += static_cast<std::size_t>(written);
    } else {
      // The terminal takes no more for now. Reading makes room for a game that is itself blocked
      // on output and so not reading its input.
      ReadFor(0.005);
    }
  }
}

void PtySession::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::CloseTerminal() {
  close(master_);
  // Keeps the destructor from closing a descriptor number that may be in use again.
  master_ = -1;
}

std::optional<int> PtySession::WaitForExit(double seconds) {
  const auto give_up = After(seconds);
  while (!status_) {
    int status = 0;
    // A child can be reaped only once, so the raw wait status is kept for later calls.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
    } else if (Clock::now() >= give_up) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return status_;
}

termios PtySession::Settings() const {
  termios settings{};
  tcgetattr(master_, &settings);  // a master reports its terminal's settings
  return settings;
}

long PtySession::WakeUps() const {
  const std::string main_thread = std::to_string(pid_);
  std::ifstream status("/proc/" + main_thread + "/task/" + main_thread + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // Matches at the line's start only, which rules out "nonvoluntary_ctxt_switches:". The prefix
    // is 24 characters long, and atol skips the blank after it.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      return std::atol(line.c_str() + 24);
    }
  }
  return -1;
}

long PtySession::PeakKilobytes() const {
  return testing::PeakKilobytes(pid_);
}

std::string PtySession::DescriptorTarget(int fd) const {
  const std::string link = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd);
  char target[4096];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  // readlink adds no terminating null, so the length bounds the string.
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "(closed)";
}

bool PtySession::BlockedInWrite() const {
  // The system call it sleeps in: its number comes first. The game waits
  // for room in ppoll (its event loop waits in poll).
  std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  syscall >> number;
  return ProcessState(pid_) == 'S' && (number == SYS_write || number == SYS_ppoll);
}

bool PtySession::PollingWithoutTimeout() const {
  // The system call's number, then its arguments in hexadecimal: poll's
  // third is its timeout, -1 for none; ppoll's, a pointer, null for none.
  std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  std::string descriptors;
  std::string count;
  std::string timeout;
  syscall >> number >> descriptors >> count >> timeout;
  // The kernel prints arguments as raw hexadecimal: an int of -1 is 0xffffffff, while a 300 ms
  // timeout would be 0x12c.
  const bool forever =
      (number == SYS_poll && timeout == "0xffffffff") || (number == SYS_ppoll && timeout == "0x0");
  return forever && ProcessState(pid_) == 'S';
}

}  // namespace eir::e2e
