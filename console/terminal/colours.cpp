#include "console/terminal/colours.h"

#include <algorithm>
#include <cstddef>

namespace eir {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.red - b.red;
  const int dg = a.green - b.green;
  const int db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

int TerminalColourOf(ColourMode mode, int text_mode_colour, int first_rgb_number) {
  const Rgb colour = kTextModeColours[static_cast<std::size_t>(text_mode_colour)];
  switch (mode) {
    case ColourMode::kDirect:
      return DirectColourNumber(colour, first_rgb_number);
    case ColourMode::k256:
      return Nearest256(colour);
    case ColourMode::kSixteen:
      return AnsiColourOf(text_mode_colour);
    case ColourMode::kEight:
    case ColourMode::kNone:
    case ColourMode::kCharactersOnly:
      break;
  }
  return AnsiColourOf(text_mode_colour & 7);
}

// Eight-colour terminals may have only 64 pairs, pair 0 being the
// terminal's own colours: the bright foregrounds share the pair of their
// dark colour and are drawn bold, and black on black (only ever blanks
// here) falls on pair 0.
short PairNumber(ColourMode mode, int foreground, int background) {
  if (mode == ColourMode::kEight) {
    return static_cast<short>((foreground & 7) + 8 * background);
  }
  return static_cast<short>(1 + foreground + 16 * background);
}

}  // namespace

bool UsesColour(ColourMode mode) {
  return mode != ColourMode::kNone && mode != ColourMode::kCharactersOnly;
}

ColourMode ChooseColourMode(const TerminalColours& terminal, bool no_colour) {
  if (no_colour) {
    return ColourMode::kCharactersOnly;
  }
  if (!terminal.has_colours) {
    return ColourMode::kNone;
  }
  if (terminal.first_rgb_number && terminal.pairs > 128) {
    return ColourMode::kDirect;
  }
  if (terminal.colours >= 256 && terminal.pairs > 128) {
    return ColourMode::k256;
  }
  if (terminal.colours >= 16 && terminal.pairs > 128) {
    return ColourMode::kSixteen;
  }
  if (terminal.colours >= 8 && terminal.pairs >= 64) {
    return ColourMode::kEight;
  }
  return ColourMode::kNone;
}

bool AsksForNoColour(const char* no_color) {
  return no_color != nullptr && *no_color != 0;
}

bool PromisesDirectColour(const char* colorterm) {
  if (colorterm == nullptr) {
    return false;
  }
  const std::string_view value = colorterm;
  return value == "truecolor" || value == "24bit";
}

std::string DirectColourEntryFor(std::string_view terminal_type) {
  constexpr std::string_view kDirect = "-direct";
  if (terminal_type.ends_with(kDirect)) {
    return std::string(terminal_type);
  }
  // The colour variants of a description share its base name.
  for (const std::string_view variant : {"-256color", "-88color", "-16color", "-color"}) {
    if (terminal_type.ends_with(variant)) {
      terminal_type.remove_suffix(variant.size());
      break;
    }
  }
  return std::string(terminal_type) + std::string(kDirect);
}

bool SendsRgb(std::string_view sequence) {
  // SGR 38 or 48 with 2, the RGB form, in either of its notations.
  for (const std::string_view rgb : {"38;2;", "38:2:", "48;2;", "48:2:"}) {
    if (sequence.find(rgb) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

int DirectColourNumber(Rgb colour, int first_rgb_number) {
  const int number = (colour.red << 16) | (colour.green << 8) | colour.blue;
  if (number >= first_rgb_number) {
    return number;
  }
  return ((std::min(colour.red + 1, 255)) << 16) | (colour.green << 8) | colour.blue;
}

std::vector<PairDefinition> PairsToDefine(ColourMode mode, int first_rgb_number) {
  std::vector<PairDefinition> pairs;
  if (!UsesColour(mode)) {
    return pairs;
  }
  const int foregrounds = mode == ColourMode::kEight ? 8 : 16;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const short pair = PairNumber(mode, foreground, background);
      if (pair != 0) {
        pairs.push_back({pair, TerminalColourOf(mode, foreground, first_rgb_number),
                         TerminalColourOf(mode, background, first_rgb_number)});
      }
    }
  }
  return pairs;
}

CellStyle StyleOf(ColourMode mode, Attribute attribute) {
  CellStyle style;
  if (mode == ColourMode::kCharactersOnly) {
    return style;
  }
  if (mode == ColourMode::kNone) {
    style.reverse = attribute.foreground() < attribute.background();
    return style;
  }
  style.pair = PairNumber(mode, attribute.foreground(), attribute.background());
  style.bold = mode == ColourMode::kEight && attribute.foreground() >= 8;
  return style;
}

int Nearest256(Rgb colour) {
  int best_index = 16;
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
  const int ansi = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return ansi | (text_mode_colour & 8);
}

}  // namespace eir
