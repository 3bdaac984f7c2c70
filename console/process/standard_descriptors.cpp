/*
 * Fills each closed descriptor from 0 to 2 with /dev/null.
 */
#include "console/process/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace eir {

void KeepStandardDescriptorsTaken() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      // open gives the lowest free number, normally fd itself, which must then stay open.
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
  }
}

}  // namespace eir
