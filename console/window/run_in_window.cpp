#include "console/window/run_in_window.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/process/quiet_stderr.h"
#include "console/program_end.h"
#include "console/run_program.h"
#include "console/sound/device_speaker.h"
#include "console/sound/problem_line.h"
#include "console/window/embedded_font.h"
#include "console/window/font.h"
#include "console/window/window_io.h"
#include "console/window/window_session.h"

namespace eir {
namespace {

constexpr int kExitNoWindow = 2;

constexpr std::string_view kSaidBy = "eight-in-a-row-window: ";

void Say(const std::string& message) {
  std::fputs((std::string(kSaidBy) + message + "\n").c_str(), stderr);
}

struct Ending {
  int status = 0;
  std::vector<std::string> lines;  // for standard error once it is the user's again
};

// The game in its window, once there is a display.
Ending PlayOn(const SdlVideo& video, const Font& font,
              const std::function<void(Console&)>& main_procedure) {
  Ending ending;
  SystemClock clock;
  DeviceSpeaker speaker(clock);
  try {
    WindowSession window(video);
    WindowIo io(window, font, clock);
    Console console(io, speaker, clock);
    ending.status = RunProgram(console, [&] { main_procedure(console); });
  } catch (const ProgramEnded& end) {
    // The close button, also while the program waits after a Break.
    ending.status = end.exit_status;
  } catch (const WindowProblem& problem) {
    ending.status = kExitNoWindow;
    ending.lines.emplace_back(problem.what());
  }
  if (const std::optional<std::string> sound_problem =
          speaker.Problem(kTerminalWidth - kSaidBy.size())) {
    ending.lines.push_back(*sound_problem);
  }
  return ending;
}

// The whole game, with standard error quiet.
Ending Play(const Font& font, const std::function<void(Console&)>& main_procedure) {
  const QuietStderr quiet;
  try {
    // Video first, on this thread, before the speaker starts SDL's audio
    // on its own; it ends last.
    const SdlVideo video;
    return PlayOn(video, font, main_procedure);
  } catch (const WindowProblem& problem) {
    return {kExitNoWindow, {problem.what()}};
  } catch (const std::exception& error) {
    // Only the start can fail this way (no memory, no thread): during play,
    // RunProgram reports it.
    return {kExitNoWindow, {std::string("cannot start: ") + error.what()}};
  }
}

}  // namespace

int RunInWindow(const std::function<void(Console&)>& main_procedure) {
  const std::optional<Font> font = Font::FromPsf1(EmbeddedFontFile());
  if (!font) {
    Say("the built-in font is damaged");
    return kExitNoWindow;
  }
  const Ending ending = Play(*font, main_procedure);
  for (const std::string& line : ending.lines) {
    Say(line);
  }
  return ending.status;
}

}  // namespace eir
