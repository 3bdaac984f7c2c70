#include "screens/banner.h"

#include "console/cp866.h"

namespace eir {
namespace {
constexpr Text<11> kMakerBanner = " Kolmir GD "_cp866;
}

void DrawBannerBar(Console& console) {
  console.Locate(23, 3);
  console.Write(Repeat(176, 1));
  console.Write(Repeat(177, 1));
  console.Write(Repeat(178, 13));
  console.Write(Repeat(177, 1));
  console.WriteLine(Repeat(176, 1));
  console.SetColor(3, 1);
  console.Locate(23, 6);
  console.WriteLine(kMakerBanner);
}

}  // namespace eir
