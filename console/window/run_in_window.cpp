#include "console/window/run_in_window.h"

#include <cstdio>
#include <optional>
#include <string>

#include "console/program_end.h"
#include "console/run_program.h"
#include "console/sound/sdl_speaker.h"
#include "console/window/embedded_font.h"
#include "console/window/font.h"
#include "console/window/window_io.h"
#include "console/window/window_session.h"

namespace eir {
namespace {

constexpr int kExitNoWindow = 2;

void Say(const std::string& message) {
  std::fprintf(stderr, "eight-in-a-row-window: %s\n", message.c_str());
}

}  // namespace

int RunInWindow(const std::function<void(Console&)>& main_procedure) {
  const std::optional<Font> font = Font::FromPsf1(EmbeddedFontFile());
  if (!font) {
    Say("the built-in font is damaged");
    return kExitNoWindow;
  }
  // Video first, on this thread, before the speaker starts SDL's audio on
  // its own; it ends last.
  std::optional<SdlVideo> video;
  try {
    video.emplace();
  } catch (const WindowProblem& problem) {
    Say(problem.what());
    return kExitNoWindow;
  }
  int status = 0;
  std::string message;
  std::optional<std::string> sound_problem;
  {
    SystemClock clock;
    SdlSpeaker speaker;
    try {
      WindowSession window(*video);
      WindowIo io(window, *font, clock);
      Console console(io, speaker, clock);
      status = RunProgram(console, [&] { main_procedure(console); });
    } catch (const ProgramEnded& end) {
      // The close button, also while the program waits after a Break.
      status = end.exit_status;
    } catch (const WindowProblem& problem) {
      status = kExitNoWindow;
      message = problem.what();
    }
    sound_problem = speaker.Problem();
  }
  if (!message.empty()) {
    Say(message);
  }
  if (sound_problem) {
    Say(*sound_problem);
  }
  return status;
}

}  // namespace eir
