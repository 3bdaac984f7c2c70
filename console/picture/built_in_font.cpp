/*
 * Turns the embedded PSF1 bytes into a font, or ends the program when parsing rejects them.
 */
#include <optional>

#include "console/ending.h"
#include "console/picture/embedded_font.h"

namespace eir {

Font BuiltInFont() {
  std::optional<Font> font = Font::FromPsf1(EmbeddedFontFile());
  if (!font) {
    throw ProgramEnd::CannotStart("the built-in font is damaged");
  }
  return *font;
}

}  // namespace eir
