#pragma once
// While the window game runs, standard error goes nowhere: the display and
// sound libraries that SDL tries in turn print their own complaints there
// (no Wayland, no sound card), and the game says what matters in a line of
// its own at the end.

namespace eir {

class QuietStderr {
 public:
  QuietStderr();
  // Gives standard error back.
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace eir
