#pragma once
// UTF-8, the form in which the game's texts are written and a terminal or a
// window's text input takes and gives characters.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eir {

// The code point at the start of some UTF-8, and how many bytes it took;
// no code point where the bytes are malformed (then `length` bytes are
// passed over: the lone bad byte, or what a cut-off sequence had).
struct FirstGlyph {
  std::optional<char32_t> glyph;
  std::size_t length = 0;
};

// How many bytes the UTF-8 sequence that `lead` begins has; 0 for a byte
// that begins none.
constexpr std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0)) {
    return 0;
  }
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Reads the first code point of `utf8`, which must not be empty.
constexpr FirstGlyph DecodeFirstGlyph(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = Utf8Length(lead);
  if (length == 0) {
    return {std::nullopt, 1};
  }
  // The lead's own bits of the code point: all of an ASCII byte, fewer the
  // longer the sequence.
  constexpr unsigned kLeadBits[] = {0, 0x7FU, 0x1FU, 0x0FU, 0x07U};
  char32_t value = lead & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0U) != 0x80U) {
      return {std::nullopt, i};
    }
    value = (value << 6U) | (static_cast<unsigned char>(utf8[i]) & 0x3FU);
  }
  return {value, length};
}

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t glyph);

// Every code point of `utf8`; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace eir
