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

constexpr std::string_view kWhat = ": the display went away\n";

// Xlib's handler is given the display and nothing else: this is all it
// reaches, made before it can run, and only one report exists.
struct ReportState {
  int standard_error = -1;  // the user's, kept before it was made quiet
  std::array<char, 128> line{};
  std::size_t length = 0;
  XIOErrorHandler xlib_handler = nullptr;
};
ReportState report_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

int SayAndEnd(Display* /*display*/) {
  if (report_state.standard_error >= 0) {
    [[maybe_unused]] const ssize_t written =
        write(report_state.standard_error, report_state.line.data(), report_state.length);
  }
  // Not exit(): other threads (SDL's, the speaker's) may be inside what
  // its handlers would tear down.
  _exit(kExitDisplayGone);
}

}  // namespace

DisplayLossReport::DisplayLossReport(std::string_view program_name) {
  const std::size_t name_length =
      std::min(program_name.size(), report_state.line.size() - kWhat.size());
  std::copy_n(program_name.data(), name_length, report_state.line.data());
  std::copy_n(kWhat.data(), kWhat.size(), report_state.line.data() + name_length);
  report_state.length = name_length + kWhat.size();
  report_state.standard_error = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  report_state.xlib_handler = XSetIOErrorHandler(SayAndEnd);
}

DisplayLossReport::~DisplayLossReport() {
  XSetIOErrorHandler(report_state.xlib_handler);
  if (report_state.standard_error >= 0) {
    close(report_state.standard_error);
    report_state.standard_error = -1;
  }
}

}  // namespace eir
