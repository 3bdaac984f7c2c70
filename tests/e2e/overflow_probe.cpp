// For the end-to-end tests: the terminal front end takes the terminal,
// shows a screen, and then the main thread overflows its stack. The
// handler of the SIGSEGV that follows has no stack left but its own, and
// must give the terminal back all the same.
#include <sys/resource.h>

#include "console/clock.h"
#include "console/screen.h"
#include "console/terminal/terminal_io.h"

namespace eir {
namespace {

class StillClock final : public Clock {
 public:
  Nanoseconds Now() override { return Nanoseconds{1}; }
  double SecondsSinceMidnight() override { return 0; }
};

// Deeper without end: the compiler cannot tell, so it neither warns nor
// turns the calls into a loop.
int Deeper(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  volatile bool deeper = true;
  return deeper ? Deeper(depth + 1) + frame[0] : 0;
}

}  // namespace
}  // namespace eir

int main() {
  const rlimit no_core{0, 0};  // a stack's worth of core is no use here
  setrlimit(RLIMIT_CORE, &no_core);
  eir::StillClock clock;
  eir::TerminalIo io(clock);
  io.Present(eir::Screen{});
  return eir::Deeper(0);
}
