#pragma once
// The ways a program run ends early. They unwind to `RunProgram` and the
// front end's launcher, so every resource on the way is released and the
// display restored; nothing calls std::exit.

#include <stdexcept>
#include <string>

#include "console/fault_location.h"

namespace eir {

// Thrown by `EndProgram`.
struct ProgramEnded {
  int exit_status = 0;
};

// Thrown by `Tone` after a Ctrl+Break press.
struct BreakRequested {};

// Thrown by a front end when the program must end at once: a display (a
// terminal, a window) that cannot be had or has gone away. Not a
// std::exception: it is no fault of the program, and it unwinds past the
// fault report.
struct FrontEndEnded {
  int exit_status = 0;
  std::string message;  // for standard error, once the display is given back
};

// A fault of the program itself, with where it occurred.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& message, FaultLocation where = FaultLocation::Here())
      : std::runtime_error(message), where_(where) {}
  const FaultLocation& where() const { return where_; }

 private:
  FaultLocation where_;
};

}  // namespace eir
