#include "console/window/display_loss.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "console/ending.h"

namespace eir {
namespace {

constexpr std::string_view kDisplayGone = ": the display went away\n";
constexpr std::string_view kWindowClosed = ": the window was closed by another program\n";

// One line to say, made before it can be needed.
struct Line {
  std::array<char, 128> text{};
  std::size_t length = 0;
};

Line LineOf(std::string_view program_name, std::string_view what) {
  Line line;
  const std::size_t name_length = std::min(program_name.size(), line.text.size() - what.size());
  std::copy_n(program_name.data(), name_length, line.text.data());
  std::copy_n(what.data(), what.size(), line.text.data() + name_length);
  line.length = name_length + what.size();
  return line;
}

// Xlib's handlers are given the display and nothing else: this is all they
// reach, made before they can run, and only one report exists.
struct ReportState {
  int standard_error = -1;  // the user's, kept before it was made quiet
  Line display_gone;
  Line window_closed;
  XIOErrorHandler xlib_handler = nullptr;
  XErrorHandler xlib_error_handler = nullptr;
};
ReportState report_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

[[noreturn]] void SayAndEnd(const Line& line) {
  if (report_state.standard_error >= 0) {
    [[maybe_unused]] const ssize_t written =
        write(report_state.standard_error, line.text.data(), line.length);
  }
  // Not exit(): other threads (SDL's, the speaker's) may be inside what
  // its handlers would tear down.
  _exit(kExitDisplayGone);
}

int OnDisplayGone(Display* /*display*/) {
  SayAndEnd(report_state.display_gone);
}

// Another program destroyed the game's window (as `xdotool windowclose`
// does): the next request that names it fails, and Xlib's own handler
// would print the raw error where nobody reads it and end. The game has
// no other window, so such an error is that one's.
int OnRequestFailed(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    SayAndEnd(report_state.window_closed);
  }
  return report_state.xlib_error_handler != nullptr
             ? report_state.xlib_error_handler(display, error)
             : 0;
}

}  // namespace

DisplayLossReport::DisplayLossReport(std::string_view program_name) {
  report_state.display_gone = LineOf(program_name, kDisplayGone);
  report_state.window_closed = LineOf(program_name, kWindowClosed);
  report_state.standard_error = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  report_state.xlib_handler = XSetIOErrorHandler(OnDisplayGone);
  report_state.xlib_error_handler = XSetErrorHandler(OnRequestFailed);
}

DisplayLossReport::~DisplayLossReport() {
  XSetErrorHandler(report_state.xlib_error_handler);
  XSetIOErrorHandler(report_state.xlib_handler);
  if (report_state.standard_error >= 0) {
    close(report_state.standard_error);
    report_state.standard_error = -1;
  }
}

}  // namespace eir
