#pragma once
// The ways a program run ends early. They unwind to `RunProgram`, so every
// resource on the way is released and the display restored; nothing calls
// std::exit.

#include <source_location>
#include <stdexcept>
#include <string>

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
  explicit Fault(const std::string& message,
                 std::source_location where = std::source_location::current())
      : std::runtime_error(message), where_(where) {}
  const std::source_location& where() const { return where_; }

 private:
  std::source_location where_;
};

}  // namespace eir
