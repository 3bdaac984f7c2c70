#include <optional>

#include "console/picture/embedded_font.h"
#include "console/program_end.h"

namespace eir {

Font BuiltInFont() {
  std::optional<Font> font = Font::FromPsf1(EmbeddedFontFile());
  if (!font) {
    throw FrontEndEnded{kExitCannotStart, "the built-in font is damaged"};
  }
  return *font;
}

}  // namespace eir
