#pragma once
// How a run of the program ends, in one place: every exit status with what
// it means, and the one exception, which unwinds the game's flow to its
// end so that every resource on the way is released and the display given
// back (nothing calls std::exit). What a caller can decide about comes back
// as a result instead (console/expected.h).

#include <exception>
#include <string>
#include <utility>

#include "console/fault_location.h"

namespace eir {

// The exit item was chosen, or the window's close button pressed.
inline constexpr int kExitEnded = 0;
// A fault of the program: its message and where it occurred were shown,
// and a key awaited.
inline constexpr int kExitFault = 1;
// The display (the terminal, the window) went away while the game ran; a
// line on standard error says so. A shell sees it as it sees a fault: the
// program failed while it ran.
inline constexpr int kExitDisplayGone = 1;
// The game could not start: no display to show it on, or not what the
// display needs (descriptors, memory, stack, its font); a line says why.
inline constexpr int kExitCannotStart = 2;
// The Break: "*Break*" was shown and a key awaited. 128 + SIGINT, as a
// shell reports a program that Ctrl+C ended.
inline constexpr int kExitBreak = 130;
// A signal that ends a program ends the terminal game by that signal, once
// the terminal is restored: no exit status of the game's own.

class ProgramEnd final : public std::exception {
 public:
  enum class Cause {
    kEnded,        // EndProgram, or the window's close button
    kBreak,        // the first tone after Ctrl+Break
    kFault,        // a fault of the program
    kDisplayGone,  // the terminal or the window went away
    kCannotStart,  // the display, or what it needs, cannot be had
  };

  static ProgramEnd Ended() { return {Cause::kEnded, kExitEnded, {}, {}}; }
  static ProgramEnd Break() { return {Cause::kBreak, kExitBreak, {}, {}}; }
  static ProgramEnd Fault(std::string message, FaultLocation where = FaultLocation::Here()) {
    return {Cause::kFault, kExitFault, std::move(message), where};
  }
  static ProgramEnd DisplayGone(std::string line) {
    return {Cause::kDisplayGone, kExitDisplayGone, std::move(line), {}};
  }
  static ProgramEnd CannotStart(std::string line) {
    return {Cause::kCannotStart, kExitCannotStart, std::move(line), {}};
  }

  Cause cause() const { return cause_; }
  int exit_status() const { return exit_status_; }
  // A fault's message, or the line for standard error once the display is
  // given back; empty for none.
  const std::string& message() const { return message_; }
  // Where a fault occurred.
  const FaultLocation& where() const { return where_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  ProgramEnd(Cause cause, int exit_status, std::string message, FaultLocation where)
      : cause_(cause), exit_status_(exit_status), message_(std::move(message)), where_(where) {}

  Cause cause_;
  int exit_status_;
  std::string message_;
  FaultLocation where_;
};

}  // namespace eir
