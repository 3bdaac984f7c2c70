/*
 * Shows a text screen through ncurses and turns keys and signals into input events.
 * TerminalProblem comes first: it sets the locale and checks the terminal type on which the
 * constructor relies. Present draws the cells that differ from shown_, the picture last sent, and
 * Relayout marks that picture invalid when everything must be drawn again. WaitForInput is the
 * loop that sleeps in poll(), flips the blinking cells, and passes on to ReadKeys and TakeSignals,
 * which may themselves redraw or suspend. Rows and columns of the screen count from 1, those of
 * ncurses from 0.
 */
#include "console/terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/cp866.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/palette.h"

namespace eir {
namespace {

// Half a blink cycle of the text mode: it blinked a little under twice a
// second.
constexpr Nanoseconds kBlinkHalfPeriod = std::chrono::milliseconds(267);
// Ncurses' default wait for the rest of an escape sequence is a second,
// far too long for Esc in a game; a user's own ESCDELAY still wins.
constexpr int kEscapeDelayMs = 25;

// Tells the codeset of the locale now in force, so it means something only after setlocale.
bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Needs a loaded terminal description. tigetstr answers null for a capability the terminal lacks
// and -1 for a name that is no string capability; both become an empty string, which callers can
// join to others.
std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  return value;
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
  // With somewhere to put the error, setupterm returns on failure; given null instead, it would
  // print a message and exit.
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    const char* term = std::getenv("TERM");
    return std::string("the terminal type '") + (term != nullptr ? term : "") + "' is not known";
  }
  // Asked before del_curterm frees the description that the answer comes from.
  const bool addressable = !TerminfoString("cup").empty();
  del_curterm(cur_term);
  if (!addressable) {
    return "the terminal cannot move its cursor";
  }
  return std::nullopt;
}

TerminalBackend::TerminalBackend(SpeakerSink& speaker) : speaker_(speaker) {
  if (std::getenv("ESCDELAY") == nullptr) {
    set_escdelay(kEscapeDelayMs);
  }
  // Our handlers first, so that ncurses leaves SIGINT and SIGTERM to us.
  setupterm(nullptr, STDOUT_FILENO, nullptr);
  // Copied into a string while the description is still loaded. Leaving the alternate screen comes
  // last, after colours, cursor and keypad are back to normal.
  const std::string restore = TerminfoString("sgr0") + TerminfoString("cnorm") +
                              TerminfoString("rmkx") + TerminfoString("rmcup");
  del_curterm(cur_term);
  signals_ = std::make_unique<SignalWatch>(restore);
  if (initscr() == nullptr) {
    throw TerminalEnded{2, "the terminal could not be set up"};
  }
  raw();  // Ctrl+C and Ctrl+Z reach us as keys
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // get_wch then gives ERR when no key is waiting, which is what ends the loop in ReadKeys.
  nodelay(stdscr, TRUE);
  DefineCursorKeySequences();
  curs_set(0);
  SetUpColours();
  Relayout();
}

// The signal handlers go last, so that they stay in place until endwin has put the terminal back.
TerminalBackend::~TerminalBackend() {
  curs_set(1);
  endwin();
  signals_.reset();
}

short TerminalBackend::PairNumber(int foreground, int background) const {
  // Eight-colour terminals may have only 64 pairs, pair 0 being the
  // terminal's own colours: the bright foregrounds share the pair of their
  // dark colour and are drawn bold, and black on black (only ever blanks
  // here) falls on pair 0.
  if (colour_mode_ == ColourMode::kEight) {
    // Foreground 12 on background 1 gives 4 + 8 = 12, and so does foreground 4. The highest number
    // is 7 + 56 = 63, so 64 pairs are enough.
    return static_cast<short>((foreground & 7) + 8 * background);
  }
  // Skips pair 0, which init_pair cannot set. The highest number is 1 + 15 + 112 = 128, hence the
  // demand for more than 128 pairs in SetUpColours.
  return static_cast<short>(1 + foreground + 16 * background);
}

void TerminalBackend::SetUpColours() {
  if (!has_colors() || start_color() != OK) {
    return;
  }
  // COLORS and COLOR_PAIRS are known only after start_color. The pairs count as much as the
  // colours: a terminal with 256 colours but 64 pairs ends up in the eight-colour mode.
  if (COLORS >= 256 && COLOR_PAIRS > 128) {
    colour_mode_ = ColourMode::k256;
  } else if (COLORS >= 16 && COLOR_PAIRS > 128) {
    colour_mode_ = ColourMode::kSixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colour_mode_ = ColourMode::kEight;
  } else {
    return;
  }
  const int foregrounds = colour_mode_ == ColourMode::kEight ? 8 : 16;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      int fg = 0;
      int bg = 0;
      switch (colour_mode_) {
        case ColourMode::k256:
          fg = Nearest256(kTextModeColours[static_cast<std::size_t>(foreground)]);
          bg = Nearest256(kTextModeColours[static_cast<std::size_t>(background)]);
          break;
        case ColourMode::kSixteen:
          fg = AnsiColourOf(foreground);
          bg = AnsiColourOf(background);
          break;
        case ColourMode::kEight:
        case ColourMode::kNone:
          fg = AnsiColourOf(foreground & 7);
          bg = AnsiColourOf(background);
          break;
      }
      const short pair = PairNumber(foreground, background);
      // Only black on black in the eight-colour mode gives 0; it keeps the terminal's own colours.
      if (pair != 0) {
        init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
      }
    }
  }
}

// Counts on the steady clock, so setting the system's time moves neither the blink nor a deadline,
// both of which are on this scale.
Nanoseconds TerminalBackend::Now() {
  return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now() - start_);
}

double TerminalBackend::SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Measured from the same whole second that was split into hours, minutes and seconds, so the
  // parts agree: 01:02:03.25 gives 3600 + 120 + 3 + 0.25 = 3723.25.
  const auto fraction = now - std::chrono::system_clock::from_time_t(seconds);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         std::chrono::duration<double>(fraction).count();
}

// clearok makes the next refresh repaint the whole terminal, and the cleared flag makes Present
// draw every cell. The contents of shown_ stay, because RedrawWhole needs them.
void TerminalBackend::Relayout() {
  layout_ = LayoutFor(COLS, LINES);
  erase();
  clearok(curscr, TRUE);
  shown_valid_ = false;
}

void TerminalBackend::DrawCell(int row, int column, const Cell& cell) {
  if (row > layout_.rows_shown) {
    return;
  }
  const Attribute attribute = cell.attribute;
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (colour_mode_ != ColourMode::kNone) {
    pair = PairNumber(attribute.foreground(), attribute.background());
    if (colour_mode_ == ColourMode::kEight && attribute.foreground() >= 8) {
      attributes |= A_BOLD;
    }
  } else if (attribute.foreground() < attribute.background()) {
    // Without colours only the order of the two numbers counts: 0 on 7 is drawn reversed, 7 on 0
    // plain.
    attributes |= A_REVERSE;
  }
  // In the hidden phase the cell becomes a space in its own colours, so its background stays.
  const bool hidden_by_blink = attribute.blinking() && !blink_visible_;
  wchar_t left[2] = {static_cast<wchar_t>(hidden_by_blink ? U' ' : GlyphOf(cell.code)), 0};
  if (left[0] == 0xA0) {
    left[0] = L' ';
  }
  cchar_t drawn;
  setcchar(&drawn, left, attributes, pair, nullptr);
  const int y = layout_.top + row - 1;
  // With left 0 and cells two columns wide, screen column 3 starts at x = 4 and its right half is
  // at 5.
  const int x = layout_.left + (column - 1) * layout_.cell_width;
  mvadd_wch(y, x, &drawn);
  if (layout_.cell_width == 2) {
    wchar_t right[2] = {static_cast<wchar_t>(hidden_by_blink ? U' ' : RightHalfGlyph(cell.code)),
                        0};
    setcchar(&drawn, right, attributes, pair, nullptr);
    mvadd_wch(y, x + 1, &drawn);
  }
}

void TerminalBackend::DrawNotice() {
  erase();
  static constexpr const char* kNotice = "Enlarge to 40 x 24";
  const int length = static_cast<int>(std::strlen(kNotice));
  // The notice is 18 characters long: 30 columns put it at x = 6. Below 18 it starts at 0 and is
  // cut at the terminal's width.
  const int x = COLS > length ? (COLS - length) / 2 : 0;
  mvaddnstr(LINES / 2, x, kNotice, COLS);
  curs_set(0);
}

// Reads the cursor from shown_, so Present stores the screen first. It must follow the drawing of
// cells, since each one moves the ncurses cursor.
void TerminalBackend::DrawCursor() {
  const Cursor& cursor = shown_.cursor;
  if (!cursor.visible || cursor.row > layout_.rows_shown) {
    curs_set(0);
    return;
  }
  const int column = std::min(cursor.column, kScreenColumns);
  move(layout_.top + cursor.row - 1, layout_.left + (column - 1) * layout_.cell_width);
  curs_set(1);
}

void TerminalBackend::Present(const Screen& screen) {
  if (shown_valid_ && screen == shown_) {
    return;  // nothing to send
  }
  if (!layout_.fits) {
    // Remembered although only the notice is shown, so that RedrawWhole can bring the picture up
    // once the terminal is large enough.
    shown_ = screen;
    shown_valid_ = true;
    DrawNotice();
    refresh();
    return;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      if (!shown_valid_ || cell != shown_.at(row, column)) {
        DrawCell(row, column, cell);
      }
    }
  }
  // Only after the loop, which still compares with the previous picture.
  shown_ = screen;
  shown_valid_ = true;
  DrawCursor();
  refresh();
}

void TerminalBackend::UpdateBlink() {
  const Nanoseconds now = Now();
  if (now < next_blink_) {
    return;
  }
  // Counted from now, not from the missed moment, so a long pause causes one flip and not a burst
  // of them.
  next_blink_ = now + kBlinkHalfPeriod;
  blink_visible_ = !blink_visible_;
  if (!shown_valid_ || !layout_.fits) {
    return;
  }
  bool any = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = shown_.at(row, column);
      if (cell.attribute.blinking()) {
        DrawCell(row, column, cell);
        any = true;
      }
    }
  }
  if (any) {
    DrawCursor();
    refresh();
  }
}

void TerminalBackend::Suspend() {
  // Gives the terminal back and stops the whole job, as a shell expects of
  // Ctrl+Z; on `fg` the picture is drawn again whole.
  def_prog_mode();
  endwin();
  struct sigaction previous {};
  struct sigaction stop_now {};
  stop_now.sa_handler = SIG_DFL;
  sigemptyset(&stop_now.sa_mask);
  // SIGTSTP stops the process only under its default action, so that is put in for this one stop
  // and the previous one returned afterwards.
  sigaction(SIGTSTP, &stop_now, &previous);
  kill(0, SIGTSTP);  // returns once continued
  sigaction(SIGTSTP, &previous, nullptr);
  reset_prog_mode();
  RedrawWhole();
}

void TerminalBackend::RedrawWhole() {
  // Read before Relayout clears the flag.
  const bool had_picture = shown_valid_;
  Relayout();  // forgets what the terminal shows
  if (had_picture) {
    // A copy, because Present assigns to shown_ while it uses its argument.
    const Screen screen = shown_;
    Present(screen);
  } else {
    refresh();
  }
}

void TerminalBackend::ReadKeys(std::vector<InputEvent>& events) {
  wint_t code = 0;
  int result = 0;
  while ((result = get_wch(&code)) != ERR) {
    // The result tells a function key from a character, as the same number can stand for either.
    const DecodedKey key = DecodeKey(result == KEY_CODE_YES, static_cast<std::uint32_t>(code));
    switch (key.action) {
      case DecodedKey::Action::kInput:
        events.push_back(key.event);
        break;
      case DecodedKey::Action::kResize:
        RedrawWhole();
        break;
      case DecodedKey::Action::kSuspend:
        Suspend();
        break;
      case DecodedKey::Action::kIgnore:
        break;
    }
  }
}

void TerminalBackend::TakeSignals(std::vector<InputEvent>& events) {
  const int ending = signals_->TakeEndingSignal();
  if (ending != 0) {
    throw TerminalEnded{128 + ending, {}};
  }
  // Each recorded interrupt becomes an event of its own, while resizes that pile up are handled as
  // one.
  while (signals_->TakeInterrupt()) {
    events.push_back(InputEvent{InputEvent::Kind::kBreak, {}});
  }
  if (signals_->TakeResize()) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      // Updates COLS and LINES, from which RedrawWhole works out the layout, so it has to come
      // first. When no usable size is reported, the former one stays.
      resizeterm(size.ws_row, size.ws_col);
    }
    RedrawWhole();
  }
}

void TerminalBackend::WaitForInput(std::optional<Nanoseconds> deadline, WaitReason /*reason*/,
                                   std::vector<InputEvent>& events) {
  // Every read drains the terminal library's queue, so the terminal's file
  // descriptor tells the whole truth: sleep in poll(), read only when it
  // says there is something.
  const std::size_t before = events.size();
  for (;;) {
    UpdateBlink();
    const Nanoseconds now = Now();
    Nanoseconds until = next_blink_ - now;
    if (deadline) {
      until = std::min(until, *deadline - now);
    }
    // Rounded up: with 0.4 ms left, a timeout of 0 would make the loop spin until the time came.
    const auto timeout_ms = std::chrono::ceil<std::chrono::milliseconds>(until).count();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_->wake_fd(), POLLIN, 0}};
    // A deadline already past gives a negative time, which poll would take as waiting for ever; as
    // 0, it still looks once for input.
    const int ready = poll(fds, 2, static_cast<int>(std::max<long long>(timeout_ms, 0)));
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
      TakeSignals(events);
    }
    // Tested before the hang-up, so that keys still waiting are read first.
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
      const std::size_t count = events.size();
      ReadKeys(events);
      // Readable, yet nothing to read again and again: the end of input.
      // Never spin on it.
      empty_reads_ = events.size() == count ? empty_reads_ + 1 : 0;
      // A resize or an ignored key also adds no event, so one empty read proves nothing; the 101st
      // in a row ends the wait.
      if (empty_reads_ > 100) {
        throw TerminalEnded{1, "the terminal went away"};
      }
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      throw TerminalEnded{1, "the terminal went away"};
    }
    // Without a deadline only a new event ends the wait; a blink merely goes round the loop again.
    if (events.size() > before || (deadline && Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
