#pragma once
// An X display of a test's or benchmark's own: Xvfb on the first free
// display number, 1280 x 1024 (or as asked) in 24-bit colour, for as long
// as this lives.

#include <sys/types.h>

#include <string>

namespace eir::testing {

class XvfbServer {
 public:
  // Starts the server and waits (at most 30 s) until it takes connections.
  explicit XvfbServer(const std::string& size = "1280x1024");
  // Ends the server (only the process it started), if it still runs.
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Ends the server now, as when the display goes away under its clients.
  void End();

  // ":N" for DISPLAY; empty when the server did not start.
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace eir::testing
