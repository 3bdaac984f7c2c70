#include "console/terminal/colours.h"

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

int TerminalColourOf(ColourMode mode, int text_mode_colour) {
  switch (mode) {
    case ColourMode::k256:
      return Nearest256(kTextModeColours[static_cast<std::size_t>(text_mode_colour)]);
    case ColourMode::kSixteen:
      return AnsiColourOf(text_mode_colour);
    case ColourMode::kEight:
    case ColourMode::kNone:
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

ColourMode ChooseColourMode(bool has_colours, int colours, int pairs) {
  if (!has_colours) {
    return ColourMode::kNone;
  }
  if (colours >= 256 && pairs > 128) {
    return ColourMode::k256;
  }
  if (colours >= 16 && pairs > 128) {
    return ColourMode::kSixteen;
  }
  if (colours >= 8 && pairs >= 64) {
    return ColourMode::kEight;
  }
  return ColourMode::kNone;
}

std::vector<PairDefinition> PairsToDefine(ColourMode mode) {
  std::vector<PairDefinition> pairs;
  if (mode == ColourMode::kNone) {
    return pairs;
  }
  const int foregrounds = mode == ColourMode::kEight ? 8 : 16;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const short pair = PairNumber(mode, foreground, background);
      if (pair != 0) {
        pairs.push_back({pair, static_cast<short>(TerminalColourOf(mode, foreground)),
                         static_cast<short>(TerminalColourOf(mode, background))});
      }
    }
  }
  return pairs;
}

CellStyle StyleOf(ColourMode mode, Attribute attribute) {
  CellStyle style;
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
