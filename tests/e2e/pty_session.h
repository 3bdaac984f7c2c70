#pragma once
// The game on a pseudo-terminal of the test's own: every byte it writes
// is seen, and the test decides when the terminal reads, resizes or goes
// away.

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

namespace eir::e2e {

class PtySession {
 public:
  struct Options {
    int columns = 80;
    int rows = 25;
    // "NAME=value" settings on top of TERM=xterm-256color and a UTF-8
    // locale; COLORTERM and NO_COLOR are not passed on.
    std::vector<std::string> environment;
    // false: the game runs in a session of its own without a controlling
    // terminal, so that the terminal's going away sends it no SIGHUP.
    bool controlling = true;
    // The game starts with standard error closed, as with `2>&-`.
    bool stderr_closed = false;
  };
  explicit PtySession(const Options& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `needle` has appeared in what was read since the last
  // Take(), at most `seconds`.
  bool ReadUntil(const std::string& needle, double seconds = 10);
  // Reads until the game has written something and then nothing for
  // `quiet_seconds`, at most `seconds`.
  void ReadUntilQuiet(double quiet_seconds, double seconds = 10);
  // Reads until the game waits for a key and for nothing else (no blink,
  // no tone, no deadline at all), so that it has written all it will
  // until the terminal does something; at most `seconds`. With
  // `woken_after` (what WakeUps() gave), only once it has woken since.
  bool ReadUntilWaitingForAKey(std::optional<long> woken_after = std::nullopt, double seconds = 10);
  // Reads what is left once the game has ended, up to the terminal's end.
  void ReadToTheEnd(double seconds = 10);
  // What was read since the last Take().
  std::string Take();

  // Writes all of `bytes`, as fast as the terminal takes them (at most
  // `seconds`), reading what the game writes meanwhile.
  void Type(const std::string& bytes, double seconds = 60);
  // Sets the terminal's size, which signals the game as a real one does.
  void Resize(int columns, int rows);
  // Ends the terminal: the game's side hangs up.
  void CloseTerminal();

  pid_t pid() const { return pid_; }
  // The game's wait status once it has ended, waiting at most `seconds`.
  std::optional<int> WaitForExit(double seconds);
  // The terminal's settings as the game sees them.
  termios Settings() const;
  // How often the game's main thread has gone to sleep and woken again.
  long WakeUps() const;
  // The game's peak resident memory so far, in kB.
  long PeakKilobytes() const;
  // What the game's file descriptor `fd` is open on.
  std::string DescriptorTarget(int fd) const;
  // True while the game is blocked writing to its terminal, or waiting
  // for room in it.
  bool BlockedInWrite() const;
  // True while the game sleeps in a poll without a timeout.
  bool PollingWithoutTimeout() const;

 private:
  void ReadFor(double seconds);

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string read_;
};

}  // namespace eir::e2e
