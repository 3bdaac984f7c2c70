#include "console/terminal/signals.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "console/ending.h"
#include "console/terminal/ending_signals.h"
#include "console/terminal/terminal_write.h"

namespace eir {
namespace {

// A signal handler can reach nothing else: this is the one place where the
// program keeps state outside its objects, and only one SignalWatch exists.
struct HandlerState {
  int pipe_read = -1;
  int pipe_write = -1;
  volatile std::sig_atomic_t interrupts = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t stop_asked = 0;
  volatile std::sig_atomic_t continued = 0;
  struct termios saved_termios {};
  bool have_termios = false;
  // The file status flags of the terminal's descriptor as found, which a
  // handler's write that must not block puts back.
  int output_flags = -1;
  char restore[256] = {};
  volatile std::sig_atomic_t restore_length = 0;
  // The thread that writes the pictures, and holds the ending signals
  // while it does: the one that restores the terminal for them.
  pid_t main_thread = 0;
};
HandlerState handler_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// How long the restore waits for a terminal that has stopped reading: the
// program should end within a second whatever the terminal does, and one
// that catches up within it is left clean.
constexpr std::chrono::milliseconds kRestoreBound{500};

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

// Settings that apply at once, and a write of its own that waits a
// bounded time for a terminal that does not read.
void RestoreTerminalNow() {
  const auto length = static_cast<std::size_t>(handler_state.restore_length);
  if (length == 0) {
    return;  // the terminal is not the game's
  }
  handler_state.restore_length = 0;
  if (handler_state.have_termios) {
    tcsetattr(STDIN_FILENO, TCSANOW, &handler_state.saved_termios);
  }
  // Through the descriptor the game writes to: the terminal's device may
  // be closed to this user (a game run with su or runuser in another's
  // terminal), and a name opened afresh would not reach it.
  WriteWithin(handler_state.restore, length, kRestoreBound, handler_state.output_flags);
}

// Ends the process as `signal_number` does by default, as seen by whoever
// waits for it (a shell shows 128 + n).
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

// Puts the terminal back, then lets the signal end the process as it would
// have. It runs on a stack of its own: after a stack overflow too.
void OnEndingSignal(int signal_number) {
  const ErrnoKept errno_kept;
  if (!IsCrashSignal(signal_number) && gettid() != handler_state.main_thread) {
    // Another thread (the sound's) was given it while the main thread
    // held it back to finish a picture: the main thread takes it then.
    tgkill(getpid(), handler_state.main_thread, signal_number);
    return;
  }
  RestoreTerminalNow();
  EndBySignal(signal_number);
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

void OnContinue(int /*signal_number*/) {
  const ErrnoKept errno_kept;
  handler_state.continued = 1;
  Wake();
}

void Install(int signal_number, void (*handler)(int), int flags, struct sigaction& found) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, &found);
}

void CloseIfOpen(int fd) {
  if (fd >= 0) {
    close(fd);
  }
}

bool Consume(volatile std::sig_atomic_t& flag) {
  if (flag == 0) {
    return false;
  }
  flag = 0;
  return true;
}

constexpr int kWatchedSignals[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};

// Ample for the handlers, which call little but the system; a page below
// it faults rather than overrun what lies there.
constexpr std::size_t kHandlerStackBytes = 64 * 1024;

}  // namespace

SignalWatch::AlternateStack::AlternateStack() {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* memory = mmap(nullptr, page + kHandlerStackBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) {
    return;  // the handlers run on the thread's own stack, as without one
  }
  mprotect(memory, page, PROT_NONE);
  stack_t stack{};
  stack.ss_sp = static_cast<char*>(memory) + page;
  stack.ss_size = kHandlerStackBytes;
  if (sigaltstack(&stack, &found_) != 0) {
    munmap(memory, page + kHandlerStackBytes);
    return;
  }
  memory_ = memory;
  length_ = page + kHandlerStackBytes;
}

SignalWatch::AlternateStack::~AlternateStack() {
  if (memory_ != nullptr) {
    sigaltstack(&found_, nullptr);
    munmap(memory_, length_);
  }
}

SignalWatch::SignalWatch() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw ProgramEnd::CannotStart(std::string("cannot watch for signals: ") + std::strerror(errno));
  }
  handler_state.pipe_read = fds[0];
  handler_state.pipe_write = fds[1];
  handler_state.have_termios = tcgetattr(STDIN_FILENO, &handler_state.saved_termios) == 0;
  handler_state.output_flags = TerminalFlags();
  handler_state.main_thread = gettid();
  ForEachEndingSignal([this](int signal_number) {
    Install(signal_number, OnEndingSignal, SA_ONSTACK, Found(signal_number));
  });
  Install(SIGINT, OnInterrupt, SA_RESTART, Found(SIGINT));
  Install(SIGWINCH, OnResize, SA_RESTART, Found(SIGWINCH));
  Install(SIGTSTP, OnStop, SA_RESTART, Found(SIGTSTP));
  Install(SIGCONT, OnContinue, SA_RESTART, Found(SIGCONT));
  Install(SIGPIPE, SIG_IGN, 0, Found(SIGPIPE));
}

SignalWatch::~SignalWatch() {
  const auto put_back = [this](int signal_number) {
    sigaction(signal_number, &Found(signal_number), nullptr);
  };
  ForEachEndingSignal(put_back);
  for (const int signal_number : kWatchedSignals) {
    put_back(signal_number);
  }
  put_back(SIGPIPE);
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

void SignalWatch::RestoreTerminal() {
  // A signal that comes meanwhile finds it restored.
  const EndingSignalsHeld held;
  RestoreTerminalNow();
}

int SignalWatch::wake_fd() const {
  return handler_state.pipe_read;
}

void SignalWatch::DrainWakeups() {
  char buffer[64];
  while (read(handler_state.pipe_read, buffer, sizeof buffer) > 0) {
  }
}

bool SignalWatch::ConsumeResize() {
  return Consume(handler_state.resized);
}

bool SignalWatch::ConsumeStop() {
  return Consume(handler_state.stop_asked);
}

bool SignalWatch::ConsumeContinue() {
  return Consume(handler_state.continued);
}

bool SignalWatch::ConsumeInterrupt() {
  if (handler_state.interrupts == 0) {
    return false;
  }
  handler_state.interrupts = handler_state.interrupts - 1;
  return true;
}

}  // namespace eir
