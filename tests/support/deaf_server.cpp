/*
 * Listens on a Unix socket in a temporary folder and never calls accept, so clients connect but
 * get no reply. The constructor stops at the first failure with error_ set and fd_ negative; the
 * destructor cleans up whatever was made by then.
 */
#include "support/deaf_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/pulse_server.h"
#include "support/temporary_folder.h"

namespace eir::testing {

DeafServer::DeafServer() {
  directory_ = MakeTemporaryFolder("eir-deaf");
  if (directory_.empty()) {
    error_ = "no temporary directory";
    return;
  }
  path_ = directory_ + "/native";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too, so a path as long as sun_path is already refused.
  if (path_.size() >= sizeof address.sun_path) {
    error_ = "the socket's path is too long";
    return;
  }
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
  // Close-on-exec keeps programs started by a test from inheriting the socket and holding it open.
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Connections wait in the backlog, accepted as far as a client can tell.
  if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd_, 64) != 0) {
    error_ = std::string("cannot listen: ") + std::strerror(errno);
    if (fd_ >= 0) {
      close(fd_);
    }
    fd_ = -1;
  }
}

DeafServer::~DeafServer() {
  if (fd_ >= 0) {
    close(fd_);
  }
  if (!directory_.empty()) {
    // The overload with an error code does not throw for file system errors, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

std::string DeafServer::Environment() const {
  return PulseEnvironment(address());
}

}  // namespace eir::testing
