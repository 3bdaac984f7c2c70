#pragma once
// The game running in a real terminal: a tmux session of its own, keys
// typed with send-keys and the screen read back with capture-pane.

#include <string>
#include <vector>

#include "text/utf8.h"

namespace eir::e2e {

// What the screen shows: one entry per terminal cell.
// A colour given as RGB: this flag with the value 0xRRGGBB.
inline constexpr int kRgbColour = 1 << 24;

struct TerminalCell {
  std::u32string glyph;
  int foreground = -1;  // palette index or RGB colour, -1 for the default
  int background = -1;
};
using TerminalScreen = std::vector<std::vector<TerminalCell>>;

// The game under test: EIR_E2E_GAME when set (to try the tests on another
// build), the one built with the tests otherwise.
std::string GameBinary();

// Whether some row of `text` holds `needle`.
inline bool Shows(const std::vector<std::string>& text, const std::string& needle) {
  for (const std::string& line : text) {
    if (line.find(needle) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// For WaitFor: some row shows `needle`.
inline auto ShowsText(const std::string& needle) {
  return [needle](const std::vector<std::string>& text) { return Shows(text, needle); };
}

class TmuxSession {
 public:
  enum class Launch {
    kDirect,            // the game is the pane's program
    kInteractiveShell,  // typed at a bash prompt, with job control
  };
  // `environment` is put before the game's command in the shell: settings
  // such as "NAME=value ", or commands such as "ulimit -n 5; ". `program`
  // is the game, or a program of the tests in its place.
  TmuxSession(int columns, int rows, Launch launch = Launch::kDirect,
              const std::string& environment = "", const std::string& program = GameBinary());
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names, such as "Enter", "Down" or "C-c".
  void SendKeys(const std::vector<std::string>& keys);
  void Resize(int columns, int rows);
  // Ends tmux, and with it the terminal the game runs in.
  void KillServer();
  // Literal text, byte for byte.
  void SendText(const std::string& text);
  // Sends `key` again and again until a row shows `text`, at most `seconds`:
  // for the end of a wait that a key typed too early does not end (the
  // rules' last line shows while their last tone still sounds), on however
  // slow a machine. The key must be one that changes nothing after that.
  bool SendKeyUntilShown(const std::string& key, const std::string& text, double seconds = 30);

  // Waits until the program in the pane has read all that was typed into
  // its terminal, at most `seconds`: for a flood of keys that must have
  // been taken in (or dropped) before the next is typed.
  bool WaitUntilInputRead(double seconds = 30);

  // What tmux says of the pane in `format`, such as "#{alternate_on}".
  std::string PaneFormat(const std::string& format);
  // The rows of the pane as UTF-8, trailing blanks kept.
  std::vector<std::string> Text();
  TerminalScreen Capture();
  // Waits until `predicate` holds for the text, at most `seconds`.
  template <typename Predicate>
  bool WaitFor(Predicate predicate, double seconds = 10);

  // The game's process, while it runs; 0 after it has ended.
  int GamePid();
  // The game process's state letter (R, S, T for stopped), '?' without it.
  char GameState();
  // The exit status, once the game has ended (waits at most 10 s).
  int WaitForExit();
  std::string SttyBefore();
  std::string SttyAfter();
  // What the game wrote to standard error (direct launch only).
  std::string Stderr();

 private:
  std::string Tmux(const std::string& arguments);
  std::string directory_;
  std::string socket_;
  // Open while the test runs: its end, however the test ended (stopped at
  // its timeout too), ends the server and the game with it.
  int lifeline_ = -1;
};

// Runs a command and gives its standard output.
std::string Shell(const std::string& command);
void SleepSeconds(double seconds);
std::string Utf8(const std::u32string& text);
// A process's state letter (R, S, T stopped, Z ended but not yet reaped),
// '?' when there is no such process.
char ProcessState(int pid);

template <typename Predicate>
bool TmuxSession::WaitFor(Predicate predicate, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.02) {
    if (predicate(Text())) {
      return true;
    }
    SleepSeconds(0.02);
  }
  return predicate(Text());
}

}  // namespace eir::e2e
