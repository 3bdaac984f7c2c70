#include "text/cp866.h"

namespace eir {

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
