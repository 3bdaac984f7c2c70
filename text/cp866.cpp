#include "text/cp866.h"

namespace eir {

void AppendUtf8(std::string& out, char32_t glyph) {
  const auto value = static_cast<std::uint32_t>(glyph);
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0U | (value >> 6U));
    out += static_cast<char>(0x80U | (value & 0x3FU));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0U | (value >> 12U));
    out += static_cast<char>(0x80U | ((value >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (value & 0x3FU));
  } else {
    out += static_cast<char>(0xF0U | (value >> 18U));
    out += static_cast<char>(0x80U | ((value >> 12U) & 0x3FU));
    out += static_cast<char>(0x80U | ((value >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (value & 0x3FU));
  }
}

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 3);
  for (const char code : cp866) {
    AppendUtf8(out, GlyphOf(static_cast<std::uint8_t>(code)));
  }
  return out;
}

std::string Repeat(std::uint8_t code, std::size_t count) {
  return std::string(count, static_cast<char>(code));
}

namespace detail {
void CharacterNotInCodePage866() {}
void MalformedUtf8() {}
}  // namespace detail

}  // namespace eir
