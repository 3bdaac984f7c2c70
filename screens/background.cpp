/*
 * Covers the backdrop by writing one glyph 1000 times, leaving wrapping and scrolling to the
 * console.
 */
#include "screens/background.h"

#include <string>

#include "text/cp866.h"
#include "text/glyphs.h"

namespace eir {

void FillBackground(Console& console) {
  console.SetColor(1, 0);
  const std::string background = Repeat(glyph::kDoubleCross, 1);
  for (int i = 0; i < 1000; ++i) {
    console.Write(background);
  }
}

}  // namespace eir
