#include "console/terminal/signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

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
  struct termios saved_termios {};
  bool have_termios = false;
  char restore[256] = {};
  std::size_t restore_length = 0;
};
HandlerState handler_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(handler_state.pipe_write, &byte, 1);
}

void OnEndingSignal(int signal_number) {
  handler_state.ending_signal = signal_number;
  Wake();
}

void OnInterrupt(int /*signal_number*/) {
  handler_state.interrupts = handler_state.interrupts + 1;
  Wake();
}

void OnResize(int /*signal_number*/) {
  handler_state.resized = 1;
  Wake();
}

// Puts the terminal back, then lets the crash happen as it would have.
void OnCrash(int signal_number) {
  if (handler_state.restore_length > 0) {
    [[maybe_unused]] const ssize_t written =
        write(STDOUT_FILENO, handler_state.restore, handler_state.restore_length);
  }
  if (handler_state.have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &handler_state.saved_termios);
  }
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

SignalWatch::SignalWatch(std::string_view restore_sequence) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    handler_state.pipe_read = fds[0];
    handler_state.pipe_write = fds[1];
  }
  handler_state.have_termios = tcgetattr(STDIN_FILENO, &handler_state.saved_termios) == 0;
  handler_state.restore_length = std::min(restore_sequence.size(), sizeof handler_state.restore);
  std::memcpy(handler_state.restore, restore_sequence.data(), handler_state.restore_length);
  for (const int signal_number : kEndingSignals) {
    Install(signal_number, OnEndingSignal, SA_RESTART);
  }
  Install(SIGINT, OnInterrupt, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  for (const int signal_number : kCrashSignals) {
    Install(signal_number, OnCrash, static_cast<int>(SA_RESETHAND));
  }
  std::signal(SIGPIPE, SIG_IGN);
}

SignalWatch::~SignalWatch() {
  for (const int signal_number : kEndingSignals) {
    std::signal(signal_number, SIG_DFL);
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
  for (const int signal_number : kCrashSignals) {
    std::signal(signal_number, SIG_DFL);
  }
  close(handler_state.pipe_read);
  close(handler_state.pipe_write);
  handler_state = HandlerState{};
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

bool SignalWatch::TakeInterrupt() {
  if (handler_state.interrupts == 0) {
    return false;
  }
  handler_state.interrupts = handler_state.interrupts - 1;
  return true;
}

}  // namespace eir
