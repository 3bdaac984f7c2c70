#pragma once

#include <string>

namespace eir {

// Thrown when the program must end at once: a signal that ends it, or a
// terminal that has gone away or cannot be set up. Not a std::exception:
// it is no fault of the program, and it unwinds past the fault report.
struct TerminalEnded {
  int exit_status = 0;
  std::string message;    // for standard error, once the terminal is restored
  int signal_number = 0;  // the signal that ended the program, which it then ends by
};

}  // namespace eir
