#include "console/process/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace eir {

QuietStderr::QuietStderr() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)) {
  if (saved_ < 0) {
    return;  // nothing to give back later: standard error stays as it is
  }
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
    return;
  }
  // No descriptor to spare (a low limit): standard error's own becomes
  // /dev/null, since an open takes the lowest free one. No other thread
  // opens files meanwhile: the speaker's do not run yet, and the window's
  // interrupt watch opens none.
  close(STDERR_FILENO);
  const int reopened = open("/dev/null", O_WRONLY);
  if (reopened != STDERR_FILENO) {
    if (reopened >= 0) {
      close(reopened);
    }
    dup2(saved_, STDERR_FILENO);
  }
}

QuietStderr::~QuietStderr() {
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

}  // namespace eir
