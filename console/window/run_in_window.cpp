#include "console/window/run_in_window.h"

#include <memory>
#include <optional>
#include <string_view>

#include "console/process/quiet_stderr.h"
#include "console/process/run_front_end.h"
#include "console/sound/device_speaker.h"
#include "console/window/display_loss.h"
#include "console/window/interrupt_watch.h"
#include "console/window/window_io.h"
#include "console/window/window_session.h"

namespace eir {
namespace {

constexpr std::string_view kProgramName = "eight-in-a-row-window";

// The window game's display: SDL's video, the window, and the console
// shown in it, given up in the reverse order. On the heap, as the Io of
// every front end is: its picture is too large for a small stack.
class WindowDisplay final : public Io {
 public:
  WindowDisplay(Clock& clock, std::unique_ptr<DisplayLossReport> loss_report)
      : loss_report_(std::move(loss_report)), io_(window_, clock) {}

  void Present(const Screen& screen) override { io_.Present(screen); }
  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) override {
    io_.WaitForInput(deadline, events);
  }

 private:
  std::unique_ptr<DisplayLossReport> loss_report_;
  // Before any thread starts, so that none of them takes a SIGINT.
  InterruptBlock interrupt_block_;
  // On this thread, before the speaker starts SDL's audio on its own; it
  // ends last.
  SdlVideo video_;
  WindowSession window_{video_};
  InterruptWatch interrupt_watch_;
  WindowIo io_;
};

std::unique_ptr<Io> OpenWindow(Clock& clock) {
  auto loss_report = std::make_unique<DisplayLossReport>(kProgramName);
  // The display libraries complain on standard error while they look for
  // a display (libwayland without XDG_RUNTIME_DIR); the game says why in a
  // line of its own.
  const QuietStderr quiet;
  return std::make_unique<WindowDisplay>(clock, std::move(loss_report));
}

}  // namespace

int RunInWindow(const std::function<void(Console&)>& main_procedure) {
  const FrontEnd window{kProgramName, &OpenWindow, &OpenDeviceSpeaker};
  return RunFrontEnd(window, main_procedure);
}

}  // namespace eir
