/*
 * Draws a 17-character bar, columns 3 to 19, then writes the 11-character banner over columns 6 to
 * 16. The second colour set here is still current on return.
 */
#include "screens/banner.h"

#include "text/cp866.h"
#include "text/glyphs.h"

namespace eir {
namespace {
constexpr Text<11> kMakerBanner = " Kolmir GD "_cp866;
}

void DrawBannerBar(Console& console) {
  console.Locate(23, 3);
  console.Write(Repeat(glyph::kLightShade, 1));
  console.Write(Repeat(glyph::kMediumShade, 1));
  console.Write(Repeat(glyph::kDarkShade, 13));
  console.Write(Repeat(glyph::kMediumShade, 1));
  console.WriteLine(Repeat(glyph::kLightShade, 1));
  console.SetColor(3, 1);
  console.Locate(23, 6);
  console.WriteLine(kMakerBanner);
}

}  // namespace eir
