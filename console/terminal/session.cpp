#include "console/terminal/session.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/terminal/terminal_ended.h"

namespace eir {
namespace {

// Ncurses' default wait for the rest of an escape sequence is a second,
// far too long for Esc in a game; a user's own ESCDELAY still wins.
constexpr int kEscapeDelayMs = 25;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  return value;
}

// What puts the terminal back from full screen: written by the crash
// handler, which can call no library. Read before the session starts, so
// that ncurses leaves SIGINT and SIGTERM to our handlers.
std::string RestoreSequence() {
  setupterm(nullptr, STDOUT_FILENO, nullptr);
  std::string restore = TerminfoString("sgr0") + TerminfoString("cnorm") + TerminfoString("rmkx") +
                        TerminfoString("rmcup");
  del_curterm(cur_term);
  return restore;
}

// Terminals send the cursor and editing keys in either of two forms,
// whatever their terminfo entry lists; both are keys.
void DefineCursorKeySequences() {
  const struct {
    const char* sequence;
    int key;
  } sequences[] = {
      {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT}, {"\x1b[D", KEY_LEFT},
      {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT}, {"\x1bOD", KEY_LEFT},
      {"\x1b[H", KEY_HOME},   {"\x1b[F", KEY_END},    {"\x1bOH", KEY_HOME},  {"\x1bOF", KEY_END},
      {"\x1b[1~", KEY_HOME},  {"\x1b[4~", KEY_END},   {"\x1b[2~", KEY_IC},   {"\x1b[3~", KEY_DC},
      {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE}, {"\x1bOM", KEY_ENTER},
  };
  for (const auto& entry : sequences) {
    define_key(entry.sequence, entry.key);
  }
}

}  // namespace

std::optional<std::string> TerminalProblem() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    return "standard input and output must be a terminal";
  }
  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8()) {
    // The box drawing needs UTF-8 output whatever the user's locale says.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || !LocaleIsUtf8()) {
      if (std::setlocale(LC_CTYPE, "en_US.UTF-8") == nullptr || !LocaleIsUtf8()) {
        return "no UTF-8 locale is installed (C.UTF-8 or en_US.UTF-8 is needed)";
      }
    }
  }
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    const char* term = std::getenv("TERM");
    return std::string("the terminal type '") + (term != nullptr ? term : "") + "' is not known";
  }
  const bool addressable = !TerminfoString("cup").empty();
  del_curterm(cur_term);
  if (!addressable) {
    return "the terminal cannot move its cursor";
  }
  return std::nullopt;
}

TerminalSession::TerminalSession() : signals_(RestoreSequence()) {
  if (std::getenv("ESCDELAY") == nullptr) {
    set_escdelay(kEscapeDelayMs);
  }
  if (initscr() == nullptr) {
    throw TerminalEnded{2, "the terminal could not be set up"};
  }
  raw();  // Ctrl+C and Ctrl+Z reach us as keys
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  DefineCursorKeySequences();
  curs_set(0);
  if (has_colors()) {
    start_color();
  }
}

TerminalSession::~TerminalSession() {
  curs_set(1);
  endwin();
}

}  // namespace eir
