// The game in a terminal.
#include <fcntl.h>
#include <unistd.h>

#include "console/terminal/run_in_terminal.h"
#include "play/program_cycle.h"

namespace {

// A standard descriptor that was closed (as with `2>&-`) would be the
// next file any library opens, and its messages would go into that file:
// each closed one gets /dev/null, before anything else opens a file.
void KeepStandardDescriptorsTaken() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
  }
}

}  // namespace

int main() {
  KeepStandardDescriptorsTaken();
  return eir::RunInTerminal(eir::ProgramCycle);
}
