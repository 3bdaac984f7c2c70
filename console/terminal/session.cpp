#include "console/terminal/session.h"

#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/ending.h"
#include "console/terminal/terminal_write.h"

namespace eir {
namespace {

// Used where the terminal reports no size and its description has none.
constexpr TerminalSize kUsualSize{80, 24};

[[noreturn]] void CannotStart(const std::string& why) {
  throw ProgramEnd::CannotStart(why);
}

// A failure for want of descriptors or memory, which the library reports no
// better than a missing file: it is said as what it is.
bool OutOfResources(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM;
}

// What the loaded description says about colours.
TerminalColours DescribedColours() {
  const bool direct = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || !TerminfoString("RGB").empty();
  const int colours = tigetnum("colors");
  return {colours > 0 && !TerminfoString("setaf").empty(), colours, direct};
}

// Keys as they are typed: no line editing, no echo, no signals from the
// keyboard (Ctrl+C and Ctrl+Z reach the game as keys), no flow control,
// Enter as the carriage return it sends. A read waits for one byte.
struct termios RawModesOf(struct termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// The terminal library's set-up crashes, rather than fails, where it runs
// out of memory: the launcher has seen to it that enough is to spare.
void LoadDescription(const char* type) {
  int error = 0;
  errno = 0;
  if (setupterm(type, STDOUT_FILENO, &error) == 0) {  // OK
    return;
  }
  // The library tries one folder after another, and the last one's error
  // is not why: a descriptor it could not have is asked for again.
  int error_now = errno;
  if (!OutOfResources(error_now)) {
    const int spare = dup(STDIN_FILENO);
    error_now = spare < 0 ? errno : 0;
    if (spare >= 0) {
      close(spare);
    }
  }
  if (OutOfResources(error_now)) {
    CannotStart(std::string("the terminal type '") + type +
                "' cannot be read: " + std::strerror(error_now));
  }
  CannotStart(std::string("the terminal type '") + type + "' is not known");
}

}  // namespace

TerminalSession::TerminalSession(SignalWatch& signals) : signals_(signals) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    CannotStart("standard input and output must be a terminal");
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == 0) {
    CannotStart("the terminal type is not set (TERM)");
  }
  LoadDescription(type);
  strings_ = LoadTerminalStrings();
  if (strings_.move.empty()) {
    del_curterm(cur_term);
    CannotStart("the terminal cannot move its cursor");
  }
  key_strings_ = LoadKeyStrings();
  colour_mode_ = ChooseColourMode(TerminalEnvironment::OfProcess(), DescribedColours());
  struct termios modes {};
  tcgetattr(STDIN_FILENO, &modes);
  raw_ = RawModesOf(modes);
  // GNU screen takes the alternate screen's strings but, unless told to
  // (altscreen on), keeps no screen apart.
  const bool alternate_screen = !strings_.enter.empty() && !IsGnuScreen(type);
  enter_ = strings_.enter + strings_.keypad_on + strings_.hide_cursor;
  // Without an alternate screen, the picture would stay above the prompt.
  leave_ = strings_.normal + strings_.show_cursor + strings_.keypad_off +
           (alternate_screen ? "" : strings_.clear) + strings_.leave;
  Claim();
}

TerminalSession::~TerminalSession() {
  Release();
  del_curterm(cur_term);
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return {size.ws_col, size.ws_row};
  }
  // term.h names its capabilities as macros: `columns` and `lines` among them.
  const int described_columns = tigetnum("cols");
  const int described_rows = tigetnum("lines");
  return described_columns > 0 && described_rows > 0
             ? TerminalSize{described_columns, described_rows}
             : kUsualSize;
}

void TerminalSession::Claim() {
  // The handlers restore from here on, even a terminal that has stopped
  // reading before these bytes went out.
  signals_.SetRestoreSequence(leave_);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
  WriteToTerminal(enter_);
}

void TerminalSession::Release() {
  signals_.RestoreTerminal();
}

void TerminalSession::Reclaim() {
  Claim();
}

void TerminalSession::Suspend(Stopping stopping) {
  Release();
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
  Claim();
  // The continue that woke it is this one's: the terminal is claimed already.
  signals_.ConsumeContinue();
}

}  // namespace eir
