#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace eir::testing {
namespace {

// A line from `fd`, waiting at most `seconds` for all of it.
std::string ReadLine(int fd, double seconds) {
  std::string line;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) {
      continue;
    }
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') {
      break;
    }
    line += c;
  }
  return line;
}

}  // namespace

XvfbServer::XvfbServer(const std::string& size) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    return;
  }
  const std::string screen = size + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // The write end stays open across exec: the server writes its display
    // number there once it takes connections.
    const int fd = dup(ready[1]);
    const std::string number = std::to_string(fd);
    execlp("Xvfb", "Xvfb", "-displayfd", number.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  const std::string number = pid_ > 0 ? ReadLine(ready[0], 30) : "";
  close(ready[0]);
  if (!number.empty()) {
    display_ = ":" + number;
  }
}

XvfbServer::~XvfbServer() {
  End();
}

void XvfbServer::End() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
}

}  // namespace eir::testing
