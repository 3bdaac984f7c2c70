#pragma once
// The real terminal game in a pseudo-terminal of 80 x 25 (xterm-256color,
// a UTF-8 locale), read as a terminal reads it: for the benchmarks.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace eir::bench {

using SteadyClock = std::chrono::steady_clock;

// The cursor keys as an xterm sends them.
inline const std::string kUp = "\x1b[A";
inline const std::string kDown = "\x1b[B";
inline const std::string kRight = "\x1b[C";
inline const std::string kLeft = "\x1b[D";

// `keys` typed `times` times.
std::string Repeat(const std::string& keys, int times);

// The keys that take the game's cursor from anywhere on the board to cell
// `cell` (0..63, row by row from the top-left corner), in groups that the
// type-ahead queue holds whole: it drops what does not fit, as the
// text-mode keyboard did.
std::vector<std::string> KeysToCell(int cell);

// The run of blocks that only the result box's border has: the cursor is
// a block too, but a cell wide.
inline const std::string kResultBorder = "████████";

class PtyGame {
 public:
  // Starts `binary` with the settings `environment` ("NAME=value") added to
  // the benchmark's own; COLORTERM, NO_COLOR and ESCDELAY are not passed on,
  // so that the figures do not depend on who runs them.
  explicit PtyGame(const char* binary, const std::vector<std::string>& environment = {});
  // Ends the game if it still runs.
  ~PtyGame();
  PtyGame(const PtyGame&) = delete;
  PtyGame& operator=(const PtyGame&) = delete;

  pid_t pid() const { return pid_; }
  SteadyClock::time_point started() const { return started_; }

  // Waits at most `first_wait_ms` for the game to write, then reads until
  // nothing more arrives for `quiet_ms` (two seconds more at most); gives
  // the bytes, and the time the last of them arrived in `last`.
  std::string ReadBurst(int quiet_ms, SteadyClock::time_point* last = nullptr,
                        int first_wait_ms = 2000);
  // Reads whatever arrives for `seconds`.
  std::string Drain(double seconds);
  // Types `keys` and gives when.
  SteadyClock::time_point Type(const std::string& keys);
  // The exit status, once the game has ended within `seconds` (reading what
  // it writes meanwhile).
  std::optional<int> WaitForExit(double seconds);

 private:
  int master_ = -1;
  pid_t pid_ = 0;  // 0 once it has ended
  SteadyClock::time_point started_;
};

}  // namespace eir::bench
