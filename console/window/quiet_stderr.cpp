/*
 * Points standard error at /dev/null for the object's lifetime, keeping a duplicate of the old
 * descriptor to put back.
 */
#include "console/window/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace eir {

QuietStderr::QuietStderr() : saved_(dup(STDERR_FILENO)) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

QuietStderr::~QuietStderr() {
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

}  // namespace eir
