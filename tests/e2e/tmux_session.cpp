#include "tmux_session.h"

#include "support/shell_quote.h"
#include "support/temporary_folder.h"
#include "text/cp866.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace eir::e2e {

using testing::ShellQuoted;

// Reads until the pipe closes, so the call lasts as long as the command holds its output open.
// Only a failing popen throws; the command's exit status is dropped, and a failed command gives
// whatever it printed, perhaps nothing.
std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    throw std::runtime_error("cannot run: " + command);
  }
  std::array<char, 4096> buffer{};
  std::size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    output.append(buffer.data(), read);
  }
  pclose(pipe);
  return output;
}

std::string GameBinary() {
  const char* chosen = std::getenv("EIR_E2E_GAME");
  // An empty variable counts as unset.
  return chosen != nullptr && *chosen != 0 ? chosen : EIR_GAME_BINARY;
}

void SleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t glyph : text) {
    AppendUtf8(out, glyph);
  }
  return out;
}

namespace {

// A file that does not exist reads as empty, which WaitForExit takes to mean "not yet".
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Applies one SGR sequence's parameters to the current colours.
void ApplySgr(const std::vector<int>& parameters, int& foreground, int& background) {
  if (parameters.empty()) {
    foreground = background = -1;
    return;
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const int p = parameters[i];
    if (p == 0) {
      // The index is skipped along with its prefix, or it would be read as a code of its own: in
      // {38, 5, 31} the foreground becomes 31, not colour 1.
      foreground = background = -1;
    } else if ((p == 38 || p == 48) && i + 2 < parameters.size() && parameters[i + 1] == 5) {
      (p == 38 ? foreground : background) = parameters[i + 2];
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < parameters.size() && parameters[i + 1] == 2) {
      (p == 38 ? foreground : background) =
          kRgbColour | (parameters[i + 2] << 16) | (parameters[i + 3] << 8) | parameters[i + 4];
      // {48, 2, 255, 128, 0} gives a background of 0x1FF8000; the flag keeps RGB black (0x1000000)
      // apart from palette index 0.
      i += 4;
    } else if (p >= 30 && p <= 37) {
      foreground = p - 30;
    } else if (p >= 90 && p <= 97) {
      // The bright colours follow the eight plain ones: 91 gives index 9.
      foreground = p - 90 + 8;
    } else if (p == 39) {
      foreground = -1;
    } else if (p >= 40 && p <= 47) {
      background = p - 40;
    } else if (p >= 100 && p <= 107) {
      background = p - 100 + 8;
    } else if (p == 49) {
      background = -1;
    }
  }
}

// A process of its own, in a session of its own, that waits for the pipe
// from the test to close and then ends the test's tmux server (whose pane
// ends the game with a hangup) and removes its folder. The test keeps the
// pipe's other end: it closes when the test process ends in whatever way,
// so that a test killed at its timeout leaves nothing running. Gives that
// end; -1 when there is no such process.
int WatchOver(const std::string& socket, const std::string& directory) {
  const std::string script = "read _; tmux -S \"$0\" kill-server 2>/dev/null; rm -rf \"$1\"";
  const char* const arguments[] = {"sh",   "-c", script.c_str(), socket.c_str(), directory.c_str(),
                                   nullptr};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    // Only what is safe after a fork from here on.
    setsid();
    if (fork() == 0) {
      dup2(fds[0], STDIN_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      close_range(3, ~0U, 0);
      execv("/bin/sh", const_cast<char* const*>(arguments));
    }
    _exit(0);
  }
  close(fds[0]);
  if (child < 0) {
    close(fds[1]);
    return -1;
  }
  waitpid(child, nullptr, 0);
  return fds[1];
}

}  // namespace

TmuxSession::TmuxSession(int columns, int rows, Launch launch, const std::string& environment,
                         const std::string& program) {
  directory_ = testing::MakeTemporaryFolder("eir-e2e");
  if (directory_.empty()) {
    throw std::runtime_error("no temporary folder");
  }
  socket_ = directory_ + "/tmux.sock";
  lifeline_ = WatchOver(socket_, directory_);
  {
    // The pane's command is given to tmux's shell, which is the caller's login
    // shell unless set: for nobody that is nologin, and another shell would
    // read the command's quoting in its own way.
    std::ofstream config(directory_ + "/tmux.conf");
    config << "set -g default-shell /bin/sh\n"
           << "set -g default-terminal tmux-256color\n"
           << "set -g escape-time 0\n"
           << "set -g remain-on-exit on\n"
           << "set -g status off\n";
  }
  // The colours a test sees must not depend on the environment it runs in,
  // nor on tmux's own TMUX, which a test sets where it means to.
  const std::string in_directory = ShellQuoted(directory_) + "/";
  const std::string script =
      "unset COLORTERM NO_COLOR TMUX STY; stty -g > " + in_directory + "stty_before; " +
      environment + ShellQuoted(program) + " 2> " + in_directory + "stderr; status=$?; stty -g > " +
      in_directory + "stty_after; echo $status > " + in_directory + "status; exec sleep 600";
  // Exec'd, so that the pane's process is the game's parent.
  const std::string pane_program = launch == Launch::kDirect ? "exec sh -c " + ShellQuoted(script)
                                                             : "exec bash --norc --noprofile -i";
  Tmux("-f " + ShellQuoted(directory_ + "/tmux.conf") + " new-session -d -x " +
       std::to_string(columns) + " -y " + std::to_string(rows) + " " + ShellQuoted(pane_program));
  if (launch == Launch::kInteractiveShell) {
    // Typed once bash shows its prompt.
    WaitFor([](const std::vector<std::string>& shown) {
      return std::any_of(shown.begin(), shown.end(), [](const std::string& row) {
        return row.find_first_not_of(' ') != std::string::npos;
      });
    });
    SendText("PS1='$ '; " + ShellQuoted(program));
    SendKeys({"Enter"});
  }
}

TmuxSession::~TmuxSession() {
  Tmux("kill-server");
  Shell("rm -rf " + ShellQuoted(directory_));
  if (lifeline_ >= 0) {
    close(lifeline_);
  }
}

// Errors are discarded, so a command that fails, for example because the server has gone, looks
// like one with empty output.
std::string TmuxSession::Tmux(const std::string& arguments) {
  return Shell("tmux -S " + ShellQuoted(socket_) + " " + arguments + " 2>/dev/null");
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::string arguments = "send-keys";
  for (const std::string& key : keys) {
    // Names go to the shell unquoted and must be plain words; SendText is for everything else.
    arguments += " " + key;
  }
  Tmux(arguments);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::KillServer() {
  Tmux("kill-server");
}

void TmuxSession::SendText(const std::string& text) {
  // -l stops tmux from looking up key names, and -- lets the text begin with a dash.
  Tmux("send-keys -l -- " + ShellQuoted(text));
}

std::vector<std::string> TmuxSession::Text() {
  std::vector<std::string> rows;
  std::istringstream lines(Tmux("capture-pane -p -N"));
  std::string line;
  while (std::getline(lines, line)) {
    rows.push_back(line);
  }
  return rows;
}

TerminalScreen TmuxSession::Capture() {
  TerminalScreen screen;
  std::istringstream lines(Tmux("capture-pane -p -N -e"));
  std::string line;
  // Kept outside the row loop: a colour set on one row holds on the next until a sequence changes
  // it.
  int foreground = -1;
  int background = -1;
  while (std::getline(lines, line)) {
    std::vector<TerminalCell> row;
    const std::u32string text = DecodeUtf8(line);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'\x1b' && i + 1 < text.size() && text[i + 1] == U'[') {
        std::vector<int> parameters;
        int value = -1;
        std::size_t k = i + 2;
        for (; k < text.size() && (text[k] == U';' || (text[k] >= U'0' && text[k] <= U'9')); ++k) {
          if (text[k] == U';') {
            // An omitted parameter counts as 0, so "ESC[;31m" gives {0, 31}.
            parameters.push_back(value < 0 ? 0 : value);
            value = -1;
          } else {
            value = (value < 0 ? 0 : value * 10) + static_cast<int>(text[k] - U'0');
          }
        }
        // Nothing is added when no digit came last, so "ESC[m" leaves the list empty, which
        // ApplySgr takes as a reset.
        if (value >= 0) {
          parameters.push_back(value);
        }
        if (k < text.size() && text[k] == U'm') {
          ApplySgr(parameters, foreground, background);
        }
        // Leaves i on the sequence's final letter, which the loop then steps past; sequences not
        // ending in m are dropped without effect.
        i = k;
        continue;
      }
      row.push_back({std::u32string(1, text[i]), foreground, background});
    }
    screen.push_back(row);
  }
  return screen;
}

bool TmuxSession::SendKeyUntilShown(const std::string& key, const std::string& text,
                                    double seconds) {
  const auto shown = [&text](const std::vector<std::string>& rows) {
    return std::any_of(rows.begin(), rows.end(), [&text](const std::string& row) {
      return row.find(text) != std::string::npos;
    });
  };
  // The key goes out before the first look, even if the text already shows. The default 30 seconds
  // allow 60 presses; time spent in tmux itself is not counted.
  for (double waited = 0; waited < seconds; waited += 0.5) {
    SendKeys({key});
    if (WaitFor(shown, 0.5)) {
      return true;
    }
  }
  return false;
}

bool TmuxSession::WaitUntilInputRead(double seconds) {
  const std::string tty = Tmux("display -p '#{pane_tty}'");
  // The path ends at tmux's newline. O_NOCTTY keeps the pane's terminal from becoming the test's
  // controlling terminal.
  const int fd = open(tty.substr(0, tty.find('\n')).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return false;
  }
  // What tmux has been sent is in the terminal once tmux has answered the
  // next command; the terminal's input queue then empties as the program
  // reads it.
  int empty_in_a_row = 0;
  for (double waited = 0; waited < seconds && empty_in_a_row < 2; waited += 0.02) {
    Tmux("display -p ''");
    int unread = 0;
    // Unread bytes or a failed query start the count again, so only two empty looks in succession
    // succeed.
    empty_in_a_row = ioctl(fd, FIONREAD, &unread) == 0 && unread == 0 ? empty_in_a_row + 1 : 0;
    SleepSeconds(0.02);
  }
  close(fd);
  return empty_in_a_row >= 2;
}

std::string TmuxSession::PaneFormat(const std::string& format) {
  const std::string said = Tmux("display -p " + ShellQuoted(format));
  return said.substr(0, said.find('\n'));
}

// Looks among the children of the pane's process for that exact name; when pgrep finds none, atoi
// of its empty output gives 0.
int TmuxSession::GamePid() {
  const std::string shell_pid = Tmux("display -p '#{pane_pid}'");
  const std::string child =
      Shell("pgrep -P " + std::to_string(std::atoi(shell_pid.c_str())) + " -x eight-in-a-row");
  return std::atoi(child.c_str());
}

char ProcessState(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The name stands in parentheses and may itself contain one, so the last is sought: in "42
  // (game) S 1" it is at 8 and the state at 10.
  const std::size_t after_name = stat.rfind(')');
  return after_name == std::string::npos || after_name + 2 >= stat.size() ? '?'
                                                                          : stat[after_name + 2];
}

char TmuxSession::GameState() {
  const int pid = GamePid();
  return pid == 0 ? '?' : ProcessState(pid);
}

// A program killed by a signal gives the shell's 128 plus its number, such as 139 for signal 11;
// -1 means no status came in 500 looks.
int TmuxSession::WaitForExit() {
  for (int i = 0; i < 500; ++i) {
    const std::string status = ReadFile(directory_ + "/status");
    // Written last, after the terminal's modes were taken.
    if (!status.empty()) {
      return std::atoi(status.c_str());
    }
    SleepSeconds(0.02);
  }
  return -1;
}

std::string TmuxSession::SttyBefore() {
  return ReadFile(directory_ + "/stty_before");
}
// Empty until the game has ended, so call WaitForExit first.
std::string TmuxSession::SttyAfter() {
  return ReadFile(directory_ + "/stty_after");
}

std::string TmuxSession::Stderr() {
  return ReadFile(directory_ + "/stderr");
}

}  // namespace eir::e2e
