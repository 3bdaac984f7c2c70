#include "console/process/run_front_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "console/ending.h"
#include "console/expected.h"
#include "console/process/problem_line.h"
#include "console/process/quiet_stderr.h"
#include "console/process/stack_limit.h"
#include "console/run_program.h"

namespace eir {
namespace {

// The lines said after the game fit a terminal this wide, the program's
// name included.
constexpr std::size_t kTerminalWidth = 80;

// What must be to spare before anything is taken: a terminal library's
// set-up crashes, rather than fails, where it runs out of memory, and
// without memory no exception can be made to say why.
constexpr std::size_t kMemoryToStart = std::size_t{1} << 20;

// Where even that is not to spare, the line goes out as it stands, and the
// program ends before it has changed anything of the display's.
void EnsureMemoryToStart(std::string_view program_name) {
  void* block = std::malloc(kMemoryToStart);
  std::free(block);
  if (block != nullptr) {
    return;
  }
  constexpr std::string_view kWhy = ": not enough memory to start\n";
  for (const std::string_view part : {program_name, kWhy}) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, part.data(), part.size());
  }
  _exit(kExitCannotStart);
}

struct Ending {
  int exit_status = kExitEnded;
  std::vector<std::string> lines;  // for standard error once it is the user's again
};

Ending EndingOf(const ProgramEnd& end) {
  Ending ending{end.exit_status(), {}};
  if (!end.message().empty()) {
    ending.lines.push_back(end.message());
  }
  return ending;
}

// The game from the display's taking to the sound's end.
Ending Play(const FrontEnd& front_end, const std::function<void(Console&)>& main_procedure) {
  if (front_end.native_process) {
    if (const ProblemOrNone why = StackTooSmall()) {
      return {kExitCannotStart, {why->line}};
    }
  }
  Ending ending;
  SystemClock clock;
  // The display first, before standard error's copy and the speaker's
  // threads take any of what taking it needs (descriptors, memory).
  std::unique_ptr<Io> display = front_end.open_display(clock);
  // The libraries' complaints would land in the middle of the picture.
  std::optional<QuietStderr> quiet;
  if (front_end.native_process) {
    quiet.emplace();
  }
  const std::unique_ptr<Speaker> speaker = front_end.open_speaker(clock);
  try {
    Console console(*display, *speaker, clock);
    ending.exit_status = RunProgram(console, [&] { main_procedure(console); });
  } catch (const ProgramEnd& end) {
    // The display gone; or the window's close button while the program
    // waits after a Break or a fault.
    ending = EndingOf(end);
  }
  // The display is the user's again before anything waits on the sound.
  display.reset();
  if (const ProblemOrNone problem = speaker->WhyNotHeard()) {
    const std::size_t width = kTerminalWidth - front_end.program_name.size() - 2;
    ending.lines.push_back(ProblemLine(problem->line, width));
  }
  return ending;
}

}  // namespace

int RunFrontEnd(const FrontEnd& front_end, const std::function<void(Console&)>& main_procedure) {
  if (front_end.native_process) {
    EnsureMemoryToStart(front_end.program_name);
  }
  Ending ending;
  try {
    ending = Play(front_end, main_procedure);
  } catch (const ProgramEnd& end) {
    ending = EndingOf(end);
  } catch (const std::exception& error) {
    // Only the start can fail this way: during play, RunProgram reports it.
    ending = {kExitCannotStart, {std::string("cannot start: ") + error.what()}};
  }
  for (const std::string& line : ending.lines) {
    std::fputs((std::string(front_end.program_name) + ": " + line + "\n").c_str(), stderr);
  }
  return ending.exit_status;
}

}  // namespace eir
