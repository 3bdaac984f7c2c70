#pragma once
// While the game owns the terminal, standard error goes nowhere: audio and
// terminal libraries print their own complaints there, and they would land
// in the middle of the picture.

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
