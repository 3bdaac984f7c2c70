#include "screens/info_screen.h"

#include <array>
#include <string_view>

#include "screens/background.h"
#include "text/cp866.h"
#include "text/glyphs.h"

namespace eir {

void InfoScreen(Console& console) {
  // The "x" of "8 x 8" is the Latin letter; line 6 has ё.
  const std::array<Text<30>, 16> lines = {
      "                              "_cp866, "     ИГРА 'ВОСЕМЬ-В-РЯДУ'     "_cp866,
      "   Правила этой игры ничем не "_cp866, " отличаются от правил обычных "_cp866,
      " КРЕСТИКОВ-НОЛИКОВ. Вся  осо- "_cp866, " бенность предлогаемой игры в "_cp866,
      " том , что всё происходит на  "_cp866, " поле 8 x 8 клеточек. Для по- "_cp866,
      " беды требуется установить в  "_cp866, " один ряд 8 ноликов или крес- "_cp866,
      " тиков на вертикали, горизон- "_cp866, " тали или диагонали.          "_cp866,
      "                              "_cp866, "  Исходники лежат с игрой.    "_cp866,
      "  Сделано её разработчиками.  "_cp866, "                              "_cp866,
  };

  FillBackground(console);

  console.SetColor(10, 2);
  console.Locate(2, 1);
  console.WriteLine(Repeat(glyph::kLightShade, 40));
  console.WriteLine(Repeat(glyph::kMediumShade, 40));
  console.WriteLine(Repeat(glyph::kDarkShade, 40));
  console.WriteLine(Repeat(glyph::kDarkShade, 40));

  for (int row = 5; row <= 20; ++row) {
    console.SetColor(15, 2);
    console.Locate(row, 6);
    console.WriteLine(lines[static_cast<std::size_t>(row - 5)]);
    console.SetColor(10, 2);
    console.WriteLine(Repeat(glyph::kDarkShade, 40));
    console.WriteLine(Repeat(glyph::kMediumShade, 40));
    console.WriteLine(Repeat(glyph::kLightShade, 40));
    // The tone paces the unrolling: it waits for the previous one to end.
    console.Tone(40, 1);
  }

  // Deliberately leaves the key that ends the wait queued for the menu.
  console.WaitKey();
}

}  // namespace eir
