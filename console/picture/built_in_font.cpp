#include <optional>

#include "console/program_end.h"
#include "console/window/embedded_font.h"

namespace eir {

Font BuiltInFont() {
  std::optional<Font> font = Font::FromPsf1(EmbeddedFontFile());
  if (!font) {
    throw FrontEndEnded{kExitCannotStart, "the built-in font is damaged"};
  }
  return *font;
}

}  // namespace eir
