#include "console/terminal/run_in_terminal.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "console/process/quiet_stderr.h"
#include "console/run_program.h"
#include "console/sound/device_speaker.h"
#include "console/sound/problem_line.h"
#include "console/terminal/session.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal_ended.h"
#include "console/terminal/terminal_io.h"

namespace eir {
namespace {

constexpr int kExitCannotStart = 2;

constexpr std::string_view kSaidBy = "eight-in-a-row: ";

void Say(const std::string& message) {
  std::fputs((std::string(kSaidBy) + message + "\n").c_str(), stderr);
}

struct Outcome {
  int status = 0;
  std::string message;
  int signal_number = 0;
  std::optional<std::string> sound_problem;
};

Outcome Ended(const TerminalEnded& end) {
  return {end.exit_status, end.message, end.signal_number, std::nullopt};
}

// The game from the terminal's set-up to its restoring. The terminal is
// set up first, before the sound device's opening thread takes any of
// what the set-up needs (file descriptors, memory), and restored last;
// standard error is quiet in between.
Outcome Play(SignalWatch& signals, const std::function<void(Console&)>& main_procedure) {
  Outcome outcome;
  try {
    TerminalSession session(signals);
    const QuietStderr quiet;
    SystemClock clock;
    DeviceSpeaker speaker(clock);
    try {
      TerminalIo io(session, clock);
      Console console(io, speaker, clock);
      outcome.status = RunProgram(console, [&] { main_procedure(console); });
    } catch (const TerminalEnded& end) {
      outcome = Ended(end);
    }
    outcome.sound_problem = speaker.Problem(kTerminalWidth - kSaidBy.size());
  } catch (const TerminalEnded& end) {
    outcome = Ended(end);
  } catch (const std::exception& error) {
    // Only the start can fail this way: during play, RunProgram reports it.
    outcome = {kExitCannotStart, std::string("cannot start: ") + error.what(), 0, std::nullopt};
  }
  return outcome;
}

}  // namespace

int RunInTerminal(const std::function<void(Console&)>& main_procedure) {
  Outcome outcome;
  try {
    // Before the terminal library looks, so that it leaves the signals to
    // us; until the end, so that an ending signal ends the program within
    // a second even when it blocks in what follows.
    SignalWatch signals;
    outcome = Play(signals, main_procedure);
    // The terminal and standard error are the user's again.
    if (!outcome.message.empty()) {
      Say(outcome.message);
    }
    if (outcome.sound_problem) {
      Say(*outcome.sound_problem);
    }
    if (outcome.signal_number != 0) {
      EndBySignal(outcome.signal_number);
    }
  } catch (const TerminalEnded& end) {
    Say(end.message);
    return end.exit_status;
  }
  return outcome.status;
}

}  // namespace eir
