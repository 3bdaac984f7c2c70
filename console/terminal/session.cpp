#include "console/terminal/session.h"

#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/program_end.h"
#include "console/terminal/terminfo.h"

namespace eir {
namespace {

// Ncurses' default wait for the rest of an escape sequence is a second,
// far too long for Esc in a game; a user's own ESCDELAY still wins.
constexpr int kEscapeDelayMs = 25;

[[noreturn]] void CannotStart(const std::string& why) {
  throw FrontEndEnded{2, why};
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// A failure for want of descriptors or memory, which the library reports no
// better than a missing file: it is said as what it is.
bool OutOfResources(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM;
}

void UseUtf8Locale() {
  errno = 0;
  std::setlocale(LC_ALL, "");
  int resources_failed = OutOfResources(errno) ? errno : 0;
  if (LocaleIsUtf8()) {
    return;
  }
  // The box drawing needs UTF-8 output whatever the user's locale says.
  for (const char* locale : {"C.UTF-8", "en_US.UTF-8"}) {
    errno = 0;
    if (std::setlocale(LC_CTYPE, locale) != nullptr && LocaleIsUtf8()) {
      return;
    }
    if (OutOfResources(errno)) {
      resources_failed = errno;
    }
  }
  if (resources_failed != 0) {
    CannotStart(std::string("cannot load a UTF-8 locale: ") + std::strerror(resources_failed));
  }
  // Not "none is installed": the C library reports a locale that it could
  // not map for want of memory the same way.
  CannotStart("cannot load a UTF-8 locale (C.UTF-8 or en_US.UTF-8 is needed)");
}

bool Valid(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// The colour numbers from which the loaded description sends RGB values,
// if it is one with direct colour (the RGB capability).
std::optional<int> FirstRgbNumber() {
  const bool direct = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || Valid(tigetstr("RGB"));
  const char* foreground_sequence = tigetstr("setaf");
  if (!direct || !Valid(foreground_sequence)) {
    return std::nullopt;
  }
  // The direct-colour descriptions keep the lowest numbers for the
  // palette: xterm-direct 0..7, xterm-direct16 0..15, xterm-direct256
  // 0..255.
  for (const int number : {0, 8, 16, 256}) {
    if (SendsRgb(tiparm(foreground_sequence, number))) {
      return number;
    }
  }
  return std::nullopt;
}

// Whether the description `type` can be loaded, and whether it has direct
// colour, without keeping it.
struct Description {
  bool exists = false;
  bool direct = false;
};
Description Probe(const std::string& type) {
  int error = 0;
  if (setupterm(type.c_str(), STDOUT_FILENO, &error) != OK) {
    return {};
  }
  const Description found{true, FirstRgbNumber().has_value()};
  del_curterm(cur_term);
  return found;
}

// The terminal's own description, or when COLORTERM says that it shows
// 24-bit colour and that description does not, the same terminal's
// direct-colour one from the terminal database, if it is installed: the
// description then tells ncurses how this terminal takes RGB values, and
// ncurses sends them in the cells it draws, knowing the screen as always.
std::string TerminalType(const std::string& own, bool no_colour) {
  if (no_colour || !PromisesDirectColour(std::getenv("COLORTERM"))) {
    return own;
  }
  const std::string direct = DirectColourEntryFor(own);
  if (direct == own || Probe(own).direct || !Probe(direct).direct) {
    return own;
  }
  return direct;
}

// What puts the terminal back from full screen: written by a handler that
// ends the program at once and can call no library.
std::string RestoreSequence(bool alternate_screen) {
  return TerminfoString("sgr0") + TerminfoString("cnorm") + TerminfoString("rmkx") +
         (alternate_screen ? TerminfoString("rmcup") : TerminfoString("clear"));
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

TerminalSession::TerminalSession(SignalWatch& signals) : signals_(signals) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    CannotStart("standard input and output must be a terminal");
  }
  UseUtf8Locale();
  const char* own_type = std::getenv("TERM");
  if (own_type == nullptr || *own_type == 0) {
    CannotStart("the terminal type is not set (TERM)");
  }
  const bool no_colour = AsksForNoColour(std::getenv("NO_COLOR"));
  const std::string type = TerminalType(own_type, no_colour);
  if (std::getenv("ESCDELAY") == nullptr) {
    set_escdelay(kEscapeDelayMs);
  }
  // Not initscr(), which ends the process itself when it fails.
  errno = 0;
  screen_ = newterm(type.c_str(), stdout, stdin);
  if (screen_ == nullptr) {
    if (OutOfResources(errno)) {
      CannotStart("the terminal type '" + type + "' cannot be read: " + std::strerror(errno));
    }
    CannotStart("the terminal type '" + type + "' is not known");
  }
  // From here the terminal is ncurses': whatever fails gives it back before
  // the program says why.
  try {
    TakeTheTerminal(no_colour);
  } catch (...) {
    signals_.SetRestoreSequence({});
    endwin();
    delscreen(screen_);
    throw;
  }
}

void TerminalSession::TakeTheTerminal(bool no_colour) {
  if (TerminfoString("cup").empty()) {
    CannotStart("the terminal cannot move its cursor");
  }
  const bool alternate_screen = !TerminfoString("smcup").empty();
  clear_at_end_ = !alternate_screen;
  signals_.SetRestoreSequence(RestoreSequence(alternate_screen));
  raw();  // Ctrl+C and Ctrl+Z reach us as keys
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // The event loop reads the keys itself: ncurses need not look for typed
  // keys at every refresh, which costs system calls at every blink.
  typeahead(-1);
  DefineCursorKeySequences();
  curs_set(0);

  const std::optional<int> first_rgb_number = FirstRgbNumber();
  const TerminalColours colours{has_colors(), tigetnum("colors"), tigetnum("pairs"),
                                first_rgb_number};
  colour_mode_ = ChooseColourMode(colours, no_colour);
  if (UsesColour(colour_mode_)) {
    start_color();
    pairs_ = PairsToDefine(colour_mode_, first_rgb_number.value_or(0));
  }
}

TerminalSession::~TerminalSession() {
  curs_set(1);
  endwin();
  if (clear_at_end_) {
    const std::string clear_screen_sequence = TerminfoString("clear");
    tputs(clear_screen_sequence.c_str(), 1, std::putchar);
    std::fflush(stdout);
  }
  signals_.SetRestoreSequence({});
  delscreen(screen_);
}

}  // namespace eir
