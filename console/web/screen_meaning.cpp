#include "console/web/screen_meaning.h"

#include <string_view>

#include "console/run_program.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace eir {
namespace {

constexpr std::uint8_t kLightShade = 176;
constexpr std::uint8_t kMediumShade = 177;
constexpr std::uint8_t kDarkShade = 178;
constexpr std::uint8_t kTopLeftCorner = 201;
constexpr std::uint8_t kTopRightCorner = 187;
constexpr std::uint8_t kFullBlock = 219;
// The menu's marker, ◄♦►.
constexpr std::array<std::uint8_t, 3> kMarker = {17, 4, 16};
constexpr Attribute kWhiteOnGreen = Attribute::Of(15, 2);

// The cells from `first` to `last` of `row` in UTF-8, with the blanks at
// either end left out and each run of blanks inside as one.
std::string TextAt(const Screen& screen, int row, int first, int last) {
  std::string text;
  bool blank_before = false;
  for (int column = first; column <= last; ++column) {
    const std::uint8_t code = screen.at(row, column).code;
    if (code == ' ') {
      blank_before = !text.empty();
      continue;
    }
    if (blank_before) {
      text += ' ';
      blank_before = false;
    }
    AppendUtf8(text, GlyphOf(code));
  }
  return text;
}

bool RowOf(const Screen& screen, int row, std::uint8_t code) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (screen.at(row, column).code != code) {
      return false;
    }
  }
  return true;
}

bool IsTitle(const Screen& screen) {
  return TextAt(screen, 4, 11, 30) == "ВОСЕМЬ-В-РЯДУ v.1" &&
         TextAt(screen, ScreenRowOfItem(1), 16, 25) == "ИГРА";
}

// The rules' panel grows down from rows 2 to 4, shaded light to dark.
bool IsRules(const Screen& screen) {
  return RowOf(screen, 2, kLightShade) && RowOf(screen, 3, kMediumShade) &&
         RowOf(screen, 4, kDarkShade);
}

bool IsGame(const Screen& screen) {
  return screen.at(4, 17).code == kTopLeftCorner && screen.at(4, 33).code == kTopRightCorner &&
         TextAt(screen, 5, 5, 7) == "X:";
}

int MarkedItem(const Screen& screen) {
  for (int item = 1; item <= kMenuItems; ++item) {
    bool marked = true;
    for (std::size_t i = 0; i < kMarker.size(); ++i) {
      marked =
          marked && screen.at(ScreenRowOfItem(item), 13 + static_cast<int>(i)).code == kMarker[i];
    }
    if (marked) {
      return item;
    }
  }
  return 0;
}

// Line k of the rules stands on row k + 5, in white on green, once the
// panel has unrolled that far.
std::vector<std::string> RulesLines(const Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 5; row <= 20 && screen.at(row, 6).attribute == kWhiteOnGreen; ++row) {
    lines.push_back(TextAt(screen, row, 6, 35));
  }
  return lines;
}

// A score is written in white on green from column 8 on, over the label's
// blanks (in yellow) and, when long, over the box's border.
std::string ScoreAt(const Screen& screen, int row) {
  int last = 8;
  while (last < kScreenColumns && screen.at(row, last + 1).attribute == kWhiteOnGreen) {
    ++last;
  }
  return TextAt(screen, row, 8, last);
}

void ReadGame(const Screen& screen, ScreenMeaning& meaning) {
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int column = 1; column <= kBoardSize; ++column) {
      const std::uint8_t code = screen.at(ScreenRowOf(row), ScreenColumnOf(column)).code;
      meaning.board[IndexOf(row)][IndexOf(column)] = code == 'X'   ? CellMark::kX
                                                     : code == 'O' ? CellMark::kO
                                                                   : CellMark::kEmpty;
    }
  }
  const Cursor& cursor = screen.cursor;
  const bool on_a_cell = cursor.row % 2 == 1 && cursor.row >= ScreenRowOf(1) &&
                         cursor.row <= ScreenRowOf(kBoardSize) && cursor.column % 2 == 0 &&
                         cursor.column >= ScreenColumnOf(1) &&
                         cursor.column <= ScreenColumnOf(kBoardSize);
  if (cursor.visible && on_a_cell) {
    meaning.cursor = BoardPlace{(cursor.row - 3) / 2, (cursor.column - 16) / 2};
  }
  meaning.x_score = ScoreAt(screen, 5);
  meaning.o_score = ScoreAt(screen, 7);
  if (screen.at(10, 2).code == kFullBlock) {
    meaning.result = TextAt(screen, 12, 4, 15);
  } else {
    meaning.turn = TextAt(screen, 13, 4, 12);
  }
}

// What the Break, or a fault, said before its wait for a key; it writes
// where the cursor stood, over whatever the screen showed there.
std::optional<std::vector<std::string>> StopLines(const Screen& screen) {
  std::vector<std::string> said;
  bool asks = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = TextAt(screen, row, 1, kScreenColumns);
    if (const std::size_t at = text.find(kFaultMessageStart); at != std::string::npos) {
      said.push_back(text.substr(at));
    } else if (text.find(kBreakMessage) != std::string::npos) {
      said.emplace_back(kBreakMessage);
    }
    asks = asks || text.find(kAskForAKey) != std::string::npos;
  }
  if (!asks) {
    return std::nullopt;
  }
  said.emplace_back(kAskForAKey);
  return said;
}

}  // namespace

ScreenMeaning MeaningOf(const Screen& screen) {
  ScreenMeaning meaning;
  if (std::optional<std::vector<std::string>> lines = StopLines(screen)) {
    meaning.kind = ScreenKind::kBreak;
    meaning.stop_lines = std::move(*lines);
  } else if (IsTitle(screen)) {
    meaning.kind = ScreenKind::kTitle;
    for (int item = 1; item <= kMenuItems; ++item) {
      meaning.items[IndexOf(item)] = TextAt(screen, ScreenRowOfItem(item), 16, 25);
    }
    meaning.marked_item = MarkedItem(screen);
  } else if (IsRules(screen)) {
    meaning.kind = ScreenKind::kRules;
    meaning.rules = RulesLines(screen);
  } else if (IsGame(screen)) {
    meaning.kind = ScreenKind::kGame;
    ReadGame(screen, meaning);
  }
  return meaning;
}

}  // namespace eir
