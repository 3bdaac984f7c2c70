#include "console/terminal/signals.h"

#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "console/program_end.h"

namespace eir {
namespace {

// A signal handler can reach nothing else: this is the one place where the
// program keeps state outside its objects, and only one SignalWatch exists.
struct HandlerState {
  int pipe_read = -1;
  int pipe_write = -1;
  volatile std::sig_atomic_t ending_signal = 0;
  volatile std::sig_atomic_t interrupts = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t stop_asked = 0;
  struct termios saved_termios {};
  bool have_termios = false;
  // The terminal's device, opened afresh by a handler that must not block.
  char terminal_path[256] = {};
  char restore[256] = {};
  volatile std::sig_atomic_t restore_length = 0;
  timer_t watchdog{};
  bool have_watchdog = false;
};
HandlerState handler_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// How long the program has to act on an ending signal before its handler
// ends it: the program should end within a second whatever it is doing.
constexpr long kEndingGraceNs = 500'000'000;

// Program faults: the terminal is restored at once, then the default
// action (a core dump) follows.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Every other signal whose default action ends the process, but SIGINT
// (the Ctrl+Break of the text screen) and SIGPIPE (ignored: a write to a
// terminal that has gone fails instead).
std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM,
                              SIGPROF, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR,  SIGIO};
  for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) {
    signals.push_back(real_time);
  }
  return signals;
}

// Every handler runs between two steps of the program, which may be about
// to read errno: the handler's own calls must leave it as it was.
class ErrnoKept {
 public:
  ErrnoKept() : saved_(errno) {}
  ~ErrnoKept() { errno = saved_; }
  ErrnoKept(const ErrnoKept&) = delete;
  ErrnoKept& operator=(const ErrnoKept&) = delete;

 private:
  int saved_;
};

void Wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(handler_state.pipe_write, &byte, 1);
}

// Everything here may run while the main thread is blocked writing to a
// terminal that does not read: a file description of its own that does not
// block, and settings that apply at once.
void RestoreTerminalNow() {
  const auto length = static_cast<std::size_t>(handler_state.restore_length);
  if (length > 0 && handler_state.terminal_path[0] != 0) {
    const int terminal =
        open(handler_state.terminal_path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0) {
      [[maybe_unused]] const ssize_t written = write(terminal, handler_state.restore, length);
      close(terminal);
    }
  }
  if (handler_state.have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &handler_state.saved_termios);
  }
}

void EndNow(int signal_number) {
  RestoreTerminalNow();
  EndBySignal(signal_number);
}

void OnEndingSignal(int signal_number) {
  const ErrnoKept errno_kept;
  // A second one, or the watchdog's: the program has not acted on the
  // first in time.
  if (handler_state.ending_signal != 0) {
    EndNow(handler_state.ending_signal);
    return;
  }
  handler_state.ending_signal = signal_number;
  Wake();
  if (handler_state.have_watchdog) {
    itimerspec once{};
    once.it_value.tv_nsec = kEndingGraceNs;
    timer_settime(handler_state.watchdog, 0, &once, nullptr);
  }
}

void OnInterrupt(int /*signal_number*/) {
  const ErrnoKept errno_kept;
  handler_state.interrupts = handler_state.interrupts + 1;
  Wake();
}

void OnResize(int /*signal_number*/) {
  const ErrnoKept errno_kept;
  handler_state.resized = 1;
  Wake();
}

void OnStop(int /*signal_number*/) {
  const ErrnoKept errno_kept;
  handler_state.stop_asked = 1;
  Wake();
}

// Puts the terminal back, then lets the crash happen as it would have.
void OnCrash(int signal_number) {
  const ErrnoKept errno_kept;
  RestoreTerminalNow();
  EndBySignal(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

void CloseIfOpen(int fd) {
  if (fd >= 0) {
    close(fd);
  }
}

}  // namespace

void EndBySignal(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  // Within its own handler the signal is blocked; raised unblocked, it
  // acts at once.
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
}

SignalWatch::SignalWatch() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw FrontEndEnded{2, std::string("cannot watch for signals: ") + std::strerror(errno)};
  }
  handler_state.pipe_read = fds[0];
  handler_state.pipe_write = fds[1];
  handler_state.have_termios = tcgetattr(STDIN_FILENO, &handler_state.saved_termios) == 0;
  if (ttyname_r(STDOUT_FILENO, handler_state.terminal_path, sizeof handler_state.terminal_path) !=
      0) {
    handler_state.terminal_path[0] = 0;
  }
  sigevent to_end{};
  to_end.sigev_notify = SIGEV_SIGNAL;
  to_end.sigev_signo = SIGTERM;
  handler_state.have_watchdog =
      timer_create(CLOCK_MONOTONIC, &to_end, &handler_state.watchdog) == 0;
  for (const int signal_number : EndingSignals()) {
    Install(signal_number, OnEndingSignal, SA_RESTART);
  }
  Install(SIGINT, OnInterrupt, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGTSTP, OnStop, SA_RESTART);
  for (const int signal_number : kCrashSignals) {
    Install(signal_number, OnCrash, 0);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

SignalWatch::~SignalWatch() {
  if (handler_state.have_watchdog) {
    timer_delete(handler_state.watchdog);
  }
  for (const int signal_number : EndingSignals()) {
    std::signal(signal_number, SIG_DFL);
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
  std::signal(SIGTSTP, SIG_DFL);
  for (const int signal_number : kCrashSignals) {
    std::signal(signal_number, SIG_DFL);
  }
  CloseIfOpen(handler_state.pipe_read);
  CloseIfOpen(handler_state.pipe_write);
  handler_state = HandlerState{};
}

void SignalWatch::SetRestoreSequence(std::string_view restore_sequence) {
  // Never a partly written sequence: a handler reads the length first.
  handler_state.restore_length = 0;
  const std::size_t length = std::min(restore_sequence.size(), sizeof handler_state.restore);
  if (length > 0) {
    std::memcpy(handler_state.restore, restore_sequence.data(), length);
  }
  handler_state.restore_length = static_cast<std::sig_atomic_t>(length);
}

int SignalWatch::wake_fd() const {
  return handler_state.pipe_read;
}

void SignalWatch::DrainWakeups() {
  char buffer[64];
  while (read(handler_state.pipe_read, buffer, sizeof buffer) > 0) {
  }
}

int SignalWatch::EndingSignal() const {
  return handler_state.ending_signal;
}

bool SignalWatch::TakeResize() {
  if (handler_state.resized == 0) {
    return false;
  }
  handler_state.resized = 0;
  return true;
}

bool SignalWatch::TakeStop() {
  if (handler_state.stop_asked == 0) {
    return false;
  }
  handler_state.stop_asked = 0;
  return true;
}

bool SignalWatch::TakeInterrupt() {
  if (handler_state.interrupts == 0) {
    return false;
  }
  handler_state.interrupts = handler_state.interrupts - 1;
  return true;
}

}  // namespace eir
