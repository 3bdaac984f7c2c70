#pragma once
// The ways a program run ends early. They unwind to `RunProgram`, so every
// resource on the way is released and the display restored; nothing calls
// std::exit.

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
