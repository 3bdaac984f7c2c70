/*
 * Maps the text mode's colours to the numbers terminals use, by a nearest-colour search for 256
 * colours and by swapping bits for the ANSI sixteen.
 */
#include "console/terminal/palette.h"

namespace eir {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.red - b.red;
  const int dg = a.green - b.green;
  const int db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

int Nearest256(Rgb colour) {
  int best_index = 16;
  // Negative means nothing found yet; the first cube entry replaces it, so the grey loop needs no
  // such test.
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
    // Only a strictly nearer grey wins, so ties stay with the cube. For 170, 170, 170 the cube's
    // 175 is 75 away and grey 168 only 12, giving index 232 + 16 = 248.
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
  // Green stays in place while blue and red trade ends: 1 becomes 4, 6 becomes 3.
  const int ansi = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return ansi | (text_mode_colour & 8);
}

}  // namespace eir
