/*
 * Turns code page 866 text and screen cells into plain text through GlyphOf and AppendUtf8, or
 * through a colour legend. Rows and columns count from 1.
 */
#include "support/screen_dump.h"

#include "text/cp866.h"

namespace eir {

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  // Box-drawing glyphs take three bytes each in UTF-8.
  out.reserve(cp866.size() * 3);
  for (const char code : cp866) {
    // Where char is signed, codes from 128 up are negative; the cast brings -128 back to 128.
    AppendUtf8(out, GlyphOf(static_cast<std::uint8_t>(code)));
  }
  return out;
}

std::string DumpCharacters(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      AppendUtf8(out, GlyphOf(screen.at(row, column).code));
    }
    out += '\n';
  }
  return out;
}

std::string DumpColours(const Screen& screen, const std::map<std::uint8_t, char>& legend) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto found = legend.find(screen.at(row, column).attribute.value);
      out += found == legend.end() ? '?' : found->second;
    }
    out += '\n';
  }
  return out;
}

}  // namespace eir
