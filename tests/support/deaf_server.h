#pragma once
// A sound server that accepts and never answers, as a hung server or a
// stale address does: a Unix socket that listens, whose connections are
// taken by the kernel and never read from or written to.

#include <string>

namespace eir::testing {

class DeafServer {
 public:
  // Listens; `error()` says why if it does not.
  DeafServer();
  ~DeafServer();
  DeafServer(const DeafServer&) = delete;
  DeafServer& operator=(const DeafServer&) = delete;

  bool listening() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  // For a client's environment: PULSE_SERVER's value.
  std::string address() const { return "unix:" + path_; }
  // "NAME=value " pairs that send a program's SDL sound to this server.
  std::string Environment() const;

 private:
  std::string directory_;
  std::string path_;
  std::string error_;
  int fd_ = -1;
};

}  // namespace eir::testing
