#pragma once
// While a front end owns the screen, standard error goes nowhere: the
// terminal, display and sound libraries print their own complaints there
// (no Wayland, no sound card), and they would land in the middle of the
// picture. The game says what matters in a line of its own at the end.

namespace eir {

class QuietStderr {
 public:
  // Made before the speaker's threads start: what runs by then beside the
  // game's thread (the window's interrupt watch) opens no files.
  QuietStderr();
  // Gives standard error back.
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace eir
