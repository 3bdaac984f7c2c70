#pragma once
// Shared by the screen and play tests: the colour legend of the golden
// files, loading them, and reading the screen back as text.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/screen_dump.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace eir::testing {

inline const std::map<std::uint8_t, char>& GoldenLegend() {
  static const std::map<std::uint8_t, char> legend = {
      {Attribute::Of(1, 0).value, 'b'},  {Attribute::Of(10, 2).value, 'g'},
      {Attribute::Of(11, 1).value, 'c'}, {Attribute::Of(14, 2).value, 'y'},
      {Attribute::Of(15, 2).value, 'w'}, {Attribute::Of(9, 1).value, 'l'},
      {Attribute::Of(3, 1).value, 'k'},  {Attribute::Of(15, 1).value, 'W'},
      {Attribute::Of(14, 1).value, 'Y'}, {Attribute::Of(30, 1).value, 'B'},
      {Attribute::Of(4, 2).value, 'r'},  {Attribute::Of(0, 0).value, 'n'},
      {Attribute::Of(15, 0).value, 'm'}, {Attribute::Of(7, 0).value, '.'},
  };
  return legend;
}

// The lines of a golden file.
inline std::vector<std::string> GoldenLines(const std::string& name) {
  std::ifstream file(std::string(EIR_GOLDEN_DIR) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The glyphs of a golden file's lines (a `.chars` file), row by row.
inline std::vector<std::u32string> GoldenRows(const std::string& name) {
  std::vector<std::u32string> rows;
  for (const std::string& line : GoldenLines(name)) {
    rows.push_back(DecodeUtf8(line));
  }
  return rows;
}

inline std::string Golden(const std::string& name) {
  std::ifstream file(std::string(EIR_GOLDEN_DIR) + "/" + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string Characters(const Console& console) {
  return DumpCharacters(console.screen());
}
inline std::string Colours(const Console& console) {
  return DumpColours(console.screen(), GoldenLegend());
}

// The glyphs of columns first..last of a row, as UTF-8.
inline std::string Glyphs(const Console& console, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    AppendUtf8(text, GlyphOf(console.screen().at(row, column).code));
  }
  return text;
}

inline std::string ColourLetters(const Console& console, int row, int first, int last) {
  std::string letters;
  for (int column = first; column <= last; ++column) {
    const auto found = GoldenLegend().find(console.screen().at(row, column).attribute.value);
    letters += found == GoldenLegend().end() ? '?' : found->second;
  }
  return letters;
}

}  // namespace eir::testing
