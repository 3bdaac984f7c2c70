#include "console/terminal/colours.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace eir {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The variables that ChooseColourMode reads.
constexpr std::string_view kVariables[] = {
    "TERM",
    "COLORTERM",
    "NO_COLOR",
    "XTERM_VERSION",
    "VTE_VERSION",
    "KITTY_WINDOW_ID",
    "ALACRITTY_WINDOW_ID",
    "ALACRITTY_SOCKET",
    "KONSOLE_VERSION",
    "TERM_PROGRAM",
    "TMUX",
    "STY",
};

// xterm's patch number is the first on direct colour.
constexpr int kFirstDirectXterm = 331;
// VTE_VERSION is major * 10000 + minor * 100 + micro: 0.36.
constexpr int kFirstDirectVte = 3600;

// Left squared, since only the order of distances matters; the largest, 3 * 255 * 255 = 195075,
// fits an int.
int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.red - b.red;
  const int dg = a.green - b.green;
  const int db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

// The first number in `text`, if it has one: "XTerm(379)" gives 379.
std::optional<int> NumberIn(std::string_view text) {
  // Digits that overflow an int give none, which the callers count as 0 and so as too old.
  const std::size_t first = text.find_first_of("0123456789");
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(text.data() + first, text.data() + text.size(), number);
  static_cast<void>(end);
  return error == std::errc{} ? std::optional<int>(number) : std::nullopt;
}

bool Starts(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The emulator's variables describe the emulator, not a multiplexer that
// runs in it and may not pass 24-bit colour on.
bool IsMultiplexer(std::string_view term) {
  return IsGnuScreen(term) || Starts(term, "tmux");
}

// tmux passes 24-bit colour on to the terminals that show it and turns it
// into the nearest of 256 for the others: nothing shows worse for it.
bool InsideTmux(const TerminalEnvironment& environment) {
  return environment.Get("TMUX").has_value();
}

// GNU screen drops 24-bit colour, whatever COLORTERM the emulator that
// started it passed in (STY is screen's own variable).
bool InsideGnuScreen(const TerminalEnvironment& environment) {
  return IsGnuScreen(environment.Get("TERM").value_or("")) && environment.Get("STY").has_value();
}

// st sets no variable of its own, only TERM, and shows 24-bit colour.
bool IsSt(std::string_view term) {
  return term == "st" || Starts(term, "st-") || Starts(term, "stterm");
}

bool EmulatorShowsDirectColour(const TerminalEnvironment& environment) {
  const std::string_view term = environment.Get("TERM").value_or("");
  if (IsMultiplexer(term)) {
    return false;
  }
  if (IsSt(term)) {
    return true;
  }
  if (const auto xterm = environment.Get("XTERM_VERSION")) {
    if (NumberIn(*xterm).value_or(0) >= kFirstDirectXterm) {
      return true;
    }
  }
  if (const auto vte = environment.Get("VTE_VERSION")) {
    if (NumberIn(*vte).value_or(0) >= kFirstDirectVte) {
      return true;
    }
  }
  for (const std::string_view marker :
       {"KITTY_WINDOW_ID", "ALACRITTY_WINDOW_ID", "ALACRITTY_SOCKET", "KONSOLE_VERSION"}) {
    if (environment.Get(marker)) {
      return true;
    }
  }
  const std::string_view program = environment.Get("TERM_PROGRAM").value_or("");
  return program == "iTerm.app" || program == "WezTerm" || program == "vscode";
}

// The match is exact, case included; any other value promises nothing.
bool PromisesDirectColour(const TerminalEnvironment& environment) {
  const std::string_view value = environment.Get("COLORTERM").value_or("");
  return value == "truecolor" || value == "24bit";
}

// The families whose terminals all take SGR 90-97 and 100-107 for the
// bright colours, whatever number of colours their descriptions list.
bool TakesBrightSgr(std::string_view term) {
  for (const std::string_view family : {"xterm", "mlterm", "rxvt", "vte", "linux", "screen"}) {
    if (Starts(term, family)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsGnuScreen(std::string_view term) {
  return term == "screen" || Starts(term, "screen.") || Starts(term, "screen-");
}

TerminalEnvironment TerminalEnvironment::OfProcess() {
  std::map<std::string, std::string, std::less<>> variables;
  // A variable missing from kVariables looks unset to everything that asks through Get, so a new
  // check needs its name there too.
  for (const std::string_view name : kVariables) {
    // One set to an empty value is kept, as distinct from one that is unset.
    if (const char* value = std::getenv(std::string(name).c_str())) {
      variables.emplace(name, value);
    }
  }
  return TerminalEnvironment(std::move(variables));
}

// The view points into variables_, so it must not outlive this object.
std::optional<std::string_view> TerminalEnvironment::Get(std::string_view name) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) {
    return std::nullopt;
  }
  return found->second;
}

bool UsesColour(ColourMode mode) {
  return mode != ColourMode::kNone && mode != ColourMode::kCharactersOnly;
}

ColourMode ChooseColourMode(const TerminalEnvironment& environment,
                            const TerminalColours& description) {
  if (!environment.Get("NO_COLOR").value_or("").empty()) {
    return ColourMode::kCharactersOnly;
  }
  // A description without colours (vt100) is taken at its word: someone
  // chose it.
  if (!description.has_colours) {
    return ColourMode::kNone;
  }
  if (!InsideGnuScreen(environment) &&
      (InsideTmux(environment) || PromisesDirectColour(environment) || description.direct ||
       EmulatorShowsDirectColour(environment))) {
    return ColourMode::kDirect;
  }
  if (description.colours >= 256) {
    return ColourMode::k256;
  }
  if (description.colours >= 16) {
    return ColourMode::kSixteen;
  }
  if (description.colours >= 8) {
    return TakesBrightSgr(environment.Get("TERM").value_or("")) ? ColourMode::kSixteenBySgr
                                                                : ColourMode::kEight;
  }
  return ColourMode::kNone;
}

// Tries all 216 cube entries, then the 24 greys. For 128, 128, 128 the best cube entry is 135
// three times, index 16 + 72 + 12 + 2 = 102 at distance 147; grey 12 has level 128 and distance 0,
// so the result is 244.
int Nearest256(Rgb colour) {
  int best_index = 16;
  // Negative means nothing has been tried yet; the first cube entry replaces it, so the grey loop
  // need not check for it.
  int best_distance = -1;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        const Rgb entry{kCubeLevels[static_cast<std::size_t>(r)],
                        kCubeLevels[static_cast<std::size_t>(g)],
                        kCubeLevels[static_cast<std::size_t>(b)]};
        const int distance = DistanceSquared(colour, entry);
        if (best_distance < 0 || distance < best_distance) {
          best_distance = distance;
          best_index = 16 + 36 * r + 6 * g + b;
        }
      }
    }
  }
  for (int grey = 0; grey < 24; ++grey) {
    const int level = 8 + 10 * grey;
    const int distance = DistanceSquared(colour, Rgb{level, level, level});
    // Strictly less, so a cube entry wins a tie with a grey.
    if (distance < best_distance) {
      best_distance = distance;
      best_index = 232 + grey;
    }
  }
  return best_index;
}

int AnsiColourOf(int text_mode_colour) {
  // Text mode orders blue, green, red in bits 0, 1, 2; ANSI red, green, blue.
  const int low = text_mode_colour & 7;
  // Swaps bits 0 and 2 and leaves green in the middle: 6 (green and red) becomes 3. Bit 3, the
  // bright one, is carried over below, so 14 becomes 11.
  const int ansi = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return ansi | (text_mode_colour & 8);
}

}  // namespace eir
