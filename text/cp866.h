#pragma once
// Code page 866 as the text screen shows it: one byte per character, so
// that the fixed widths of the game's texts hold exactly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace eir {

// The glyph that the text screen shows for each code, codes below 32 and
// 127 included (the display shows them as pictures, not as controls).
inline constexpr std::array<char32_t, 256> kCp866Glyphs = {
    // 0..31
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 32..127
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 128..175
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    // 176..223
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 224..255
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■',
    U'\u00A0'};

constexpr char32_t GlyphOf(std::uint8_t code) {
  return kCp866Glyphs[code];
}

// The inverse of the glyph table. A blank is code 32, never the blank glyph
// of code 0.
constexpr std::optional<std::uint8_t> Cp866CodeOf(char32_t glyph) {
  if (glyph == U' ') {
    return std::uint8_t{32};
  }
  for (std::size_t code = 1; code < kCp866Glyphs.size(); ++code) {
    if (kCp866Glyphs[code] == glyph) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

namespace detail {

// Not constexpr on purpose: reaching it during constant evaluation is the
// compile error for a text that code page 866 cannot hold.
void CharacterNotInCodePage866();
void MalformedUtf8();

// A UTF-8 string literal, held as a template argument so that it can be
// converted during compilation.
template <std::size_t N>
struct Utf8Literal {
  std::array<char, N> bytes{};
  consteval Utf8Literal(const char (&text)[N]) {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i < N; ++i) {
      bytes[i] = text[i];
    }
  }
  static constexpr std::size_t kByteCount = N - 1;  // without the terminating zero
};

// Calls `emit` with each code point of the literal.
template <std::size_t N, typename Emit>
consteval void DecodeUtf8(const Utf8Literal<N>& text, Emit emit) {
  std::string_view rest(text.bytes.data(), Utf8Literal<N>::kByteCount);
  while (!rest.empty()) {
    const FirstGlyph first = DecodeFirstGlyph(rest);
    if (!first.glyph) {
      MalformedUtf8();
    }
    emit(*first.glyph);
    rest.remove_prefix(first.length);
  }
}

template <std::size_t N>
consteval std::size_t GlyphCount(const Utf8Literal<N>& text) {
  std::size_t count = 0;
  DecodeUtf8(text, [&count](char32_t) { ++count; });
  return count;
}

}  // namespace detail

// A text of exactly `Width` code page 866 characters. A literal of another
// width does not convert to it, so every fixed width is checked by the compiler.
template <std::size_t Width>
class Text {
 public:
  constexpr explicit Text(const std::array<char, Width>& codes) : codes_(codes) {}
  constexpr std::string_view view() const { return {codes_.data(), Width}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
  static constexpr std::size_t size() { return Width; }
  constexpr char operator[](std::size_t i) const { return codes_[i]; }

 private:
  std::array<char, Width> codes_;
};

// "ПОБЕДА"_cp866 is the code page 866 text of the UTF-8 literal; a character
// that code page 866 does not have is a compile error.
template <detail::Utf8Literal Source>
consteval auto operator""_cp866() {
  constexpr std::size_t kWidth = detail::GlyphCount(Source);
  std::array<char, kWidth> codes{};
  std::size_t i = 0;
  detail::DecodeUtf8(Source, [&](char32_t glyph) {
    const auto code = Cp866CodeOf(glyph);
    if (!code) {
      detail::CharacterNotInCodePage866();
    }
    codes[i++] = static_cast<char>(*code);
  });
  return Text<kWidth>(codes);
}

// A run of one code repeated, written as one string ("c × n").
std::string Repeat(std::uint8_t code, std::size_t count);

}  // namespace eir
