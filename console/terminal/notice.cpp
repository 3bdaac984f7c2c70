#include "console/terminal/notice.h"

#include <string_view>

#include "text/utf8.h"

namespace eir {
namespace {

constexpr std::string_view kTexts[] = {
    "Увеличьте окно до 40 × 24",
    "Enlarge the window to 40 × 24",
};

int Width(std::string_view utf8) {
  return static_cast<int>(DecodeUtf8(utf8).size());
}

// Breaks `text` between words into lines of at most `columns`; a word
// longer than that stands alone and is cut by the terminal's edge.
void AddBroken(std::string_view text, int columns, std::vector<std::string>& lines) {
  std::string line;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    if (!line.empty() && Width(line) + 1 + Width(word) > columns) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) {
      line += ' ';
    }
    line += word;
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
}

}  // namespace

std::vector<std::string> NoticeLines(int columns) {
  std::vector<std::string> lines;
  for (const std::string_view text : kTexts) {
    AddBroken(text, columns, lines);
  }
  return lines;
}

}  // namespace eir
