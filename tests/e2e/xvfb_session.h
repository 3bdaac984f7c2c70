#pragma once
// The window game running on a display of its own: an Xvfb server started
// for the test, keys typed with xdotool, the window read back through
// Xlib, and the close button pressed as a window manager presses it.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/display/palette.h"
#include "support/xvfb_server.h"
#include "window_shot.h"

struct _XDisplay;

namespace eir::e2e {

// How the game is started.
struct GameStart {
  std::map<std::string, std::string> environment;  // added to the game's own
  bool stderr_closed = false;                      // as with `2>&-`
  long stack_kib = 0;                              // ulimit -s; 0: the tests' own
};

class XvfbSession {
 public:
  // Starts the server, then the game.
  explicit XvfbSession(const GameStart& start = {});
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  // Waits until the game's window is on the display; false if it never is.
  bool WaitForWindow(double seconds = 30);
  // xdotool key names, such as "Return", "Down", "shift" or "ctrl+c".
  void Keys(const std::vector<std::string>& keys);
  // What the window's close button does: WM_DELETE_WINDOW from the window
  // manager (there is none on this display).
  void PressCloseButton();
  // What xkill does: the server closes the game's connection.
  void KillWindow();
  // What `xdotool windowclose` does: another program destroys the window.
  void CloseWindowFromOutside();
  // Ends the X server under the game.
  void EndServer();
  WindowShot Shot();

  // The exit status (128 + n after signal n), or -1 if the game is still
  // running after `seconds`.
  int WaitForExit(double seconds = 30);
  bool Running();
  // What the game wrote to standard error.
  std::string Stderr() const;
  const std::string& display() const { return server_.display(); }
  pid_t game_pid() const { return game_; }

 private:
  unsigned long FindWindow();

  testing::XvfbServer server_;  // first, so that it ends last
  pid_t game_ = 0;
  int exit_status_ = -1;
  std::string stderr_path_;
  _XDisplay* connection_ = nullptr;
  unsigned long window_ = 0;
};

void SleepSeconds(double seconds);

}  // namespace eir::e2e
