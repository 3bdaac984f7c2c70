/*
 * Turns what was read off the screen into the JSON text that the page takes, with Russian texts
 * and their English beside them. Describe is the way in: it reads the screen, compares it with the
 * meaning kept from the last call, works out which marks are new, and hands both to DescriptionOf.
 * That picks the members by the kind of screen and ends with the status from StatusLine. The kept
 * meaning, moves and text depend on one another: new marks are a difference from the old meaning,
 * so it must be compared before it is replaced.
 */
#include "console/web/screen_description.h"

#include <array>
#include <string_view>
#include <utility>

#include "console/run_program.h"

namespace eir {
namespace {

struct Gloss {
  std::string_view russian;
  std::string_view english;
};

// The README's English for the game's texts, by their Russian as the
// screen shows it (blanks at either end left out, runs of them as one).
constexpr std::array<Gloss, 10> kGlosses = {{
    {"ИГРА", "game"},
    {"ИНФОРМАЦИЯ", "information"},
    {"ВЫХОД", "exit"},
    {"ВАШ ХОД", "your move"},
    {"МОЙ ХОД", "my move, the computer's"},
    {"МАТ \u041e-ку !", "mate to the O player: your point"},
    {"МАТ \u0425-ку !", "mate to the X player: the computer's point"},
    {"ПОБЕДА X !", "victory to X: a line filled"},
    {"ПОБЕДА O !", "victory to O: a line filled"},
    {"НИЧЬЯ .", "a draw: neither side can fill a line"},
}};

// The rules' lines in English, line by line as the README gives them.
constexpr std::array<std::string_view, 16> kRulesInEnglish = {
    "",
    "The game 'Eight-in-a-row'",
    "The rules of this game are in no way",
    "different from the rules of ordinary",
    "noughts and crosses. The whole pecu-",
    "liarity of the game offered lies in",
    "that everything takes place on",
    "a field of 8 x 8 cells. To",
    "win, one must set in",
    "one row 8 noughts or cross-",
    "es, on a vertical, a hori-",
    "zontal or a diagonal.",
    "",
    "The sources come with the game.",
    "Made by its developers.",
    "",
};

// The match is exact, byte for byte, so a Latin letter in place of a Cyrillic look-alike finds no
// gloss. Without a match the view is empty, which Glossed takes as "leave the text alone" and
// ItemsJson writes as an empty English text.
std::string_view EnglishOf(std::string_view russian) {
  for (const Gloss& gloss : kGlosses) {
    if (gloss.russian == russian) {
      return gloss.english;
    }
  }
  return {};
}

// "ВАШ ХОД (your move)", or the text alone where it has no gloss.
std::string Glossed(std::string_view russian) {
  const std::string_view english = EnglishOf(russian);
  std::string text(russian);
  if (!english.empty()) {
    text.append(" (").append(english).append(")");
  }
  return text;
}

// A row or column of the board, 1..8: one digit.
char Digit(int number) {
  // Holds for 0..9, which covers a board of 8; a larger board would need real number formatting.
  return static_cast<char>('0' + number);
}

// Escapes the quote, the backslash and the control characters; the bytes of UTF-8 letters pass
// through as they are.
std::string Json(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, the bytes of Cyrillic letters are negative and would pass the test for
    // control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted.append(1, '\\').append(1, c);
    } else if (byte < 0x20) {
      constexpr std::string_view kHex = "0123456789abcdef";
      quoted.append("\\u00").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    } else {
      quoted.append(1, c);
    }
  }
  return quoted + "\"";
}

// Lines broken at a hyphen join into one word, the others with a blank.
void AppendLine(std::string& paragraph, std::string_view line) {
  // "pecu-" and then "liarity" give "peculiarity"; the hyphen goes and no blank is put in.
  if (!paragraph.empty() && paragraph.back() == '-') {
    paragraph.pop_back();
  } else if (!paragraph.empty()) {
    paragraph.push_back(' ');
  }
  paragraph.append(line);
}

// The rules as paragraphs, in Russian and in English: the heading, then
// the lines between blank ones.
std::string RulesJson(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, std::string>> paragraphs;
  bool open = false;
  // A panel still unrolling gives fewer lines, so the English goes just as far as the Russian
  // does.
  for (std::size_t k = 0; k < lines.size() && k < kRulesInEnglish.size(); ++k) {
    // The Russian line alone decides where a paragraph ends; the English must have its blanks at
    // the same indexes.
    if (lines[k].empty()) {
      open = false;
      continue;
    }
    if (!open) {
      paragraphs.emplace_back();
    }
    AppendLine(paragraphs.back().first, lines[k]);
    AppendLine(paragraphs.back().second, kRulesInEnglish[k]);
    // The heading stands alone.
    open = k != 1;
  }
  std::string json = "[";
  for (const auto& [russian, english] : paragraphs) {
    // More than the opening bracket in `json` means that a paragraph came before, hence the comma.
    json += (json.size() > 1 ? "," : "") + std::string("{\"ru\":") + Json(russian) +
            ",\"en\":" + Json(english) + "}";
  }
  return json + "]";
}

// A marked item of 0 matches none of 1..3, so all are then written as unmarked.
std::string ItemsJson(const ScreenMeaning& meaning) {
  std::string json = "[";
  for (int item = 1; item <= kMenuItems; ++item) {
    const std::string& text = meaning.items[IndexOf(item)];
    json += (item > 1 ? "," : "") + std::string("{\"ru\":") + Json(text) +
            ",\"en\":" + Json(EnglishOf(text)) +
            ",\"marked\":" + (item == meaning.marked_item ? "true" : "false") + "}";
  }
  return json + "]";
}

char MarkLetter(CellMark mark) {
  switch (mark) {
    case CellMark::kX:
      return 'X';
    case CellMark::kO:
      return 'O';
    case CellMark::kEmpty:
      break;
  }
  return '.';
}

// One string of 64 characters, row after row: the cell at row 4, column 4 has index 3 * 8 + 3 =
// 27.
std::string BoardJson(const ScreenMeaning& meaning) {
  std::string board;
  for (const auto& row : meaning.board) {
    for (const CellMark mark : row) {
      board.push_back(MarkLetter(mark));
    }
  }
  return Json(board);
}

std::string KindName(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::kTitle:
      return "title";
    case ScreenKind::kRules:
      return "rules";
    case ScreenKind::kGame:
      return "game";
    case ScreenKind::kBreak:
      return "break";
    case ScreenKind::kOther:
      break;
  }
  return "other";
}

// The marks that `now` shows and `before` did not, X's first; nothing
// when the board is not the same game's.
std::string NewMarks(const ScreenMeaning& before, const ScreenMeaning& now) {
  std::string moves;
  // The board is walked once for X and once for O, which puts X's marks first wherever they stand.
  for (const CellMark mark : {CellMark::kX, CellMark::kO}) {
    for (int row = 1; row <= kBoardSize; ++row) {
      for (int column = 1; column <= kBoardSize; ++column) {
        const CellMark was = before.board[IndexOf(row)][IndexOf(column)];
        const CellMark is = now.board[IndexOf(row)][IndexOf(column)];
        // Marks never leave the board or change within a game, so this is another game's board,
        // and what was gathered so far is dropped too.
        if (was != CellMark::kEmpty && was != is) {
          return {};
        }
        if (was == CellMark::kEmpty && is == mark) {
          moves += std::string(moves.empty() ? "" : " ") + MarkLetter(mark) + " at row " +
                   Digit(row) + ", column " + Digit(column) + ".";
        }
      }
    }
  }
  return moves;
}

}  // namespace

std::string StatusLine(const ScreenMeaning& meaning, const std::string& moves) {
  std::string line;
  // Puts a blank between the pieces, and none before the first.
  const auto say = [&line](std::string_view text) {
    line.append(line.empty() ? "" : " ").append(text);
  };
  if (meaning.kind == ScreenKind::kBreak) {
    for (const std::string& said : meaning.stop_lines) {
      // The Break's own message gets the key that caused it; other lines just get their full stop.
      say(said == kBreakMessage ? said + " (after Ctrl+C)." : said + ".");
    }
  }
  if (meaning.kind != ScreenKind::kGame) {
    return line;
  }
  // The line is still empty here, so empty moves add nothing, not even a blank.
  say(moves);
  if (!meaning.result.empty()) {
    say(Glossed(meaning.result) + ".");
  }
  if (!meaning.turn.empty()) {
    say(Glossed(meaning.turn) + ".");
  }
  say("X: " + meaning.x_score + ", O: " + meaning.o_score + " (the scores of X and of O).");
  return line;
}

// The status is present for all kinds, even when empty: an unknown screen gives
// {"screen":"other","status":""}.
std::string DescriptionOf(const ScreenMeaning& meaning, const std::string& moves) {
  std::string json = "{\"screen\":" + Json(KindName(meaning.kind));
  switch (meaning.kind) {
    case ScreenKind::kTitle:
      json += ",\"items\":" + ItemsJson(meaning);
      break;
    case ScreenKind::kRules:
      json += ",\"rules\":" + RulesJson(meaning.rules);
      break;
    case ScreenKind::kGame:
      json += ",\"board\":" + BoardJson(meaning);
      // Without a cursor on a cell the member is left out, not written as null.
      if (meaning.cursor) {
        json += std::string(",\"cursor\":[") + Digit(meaning.cursor->row) + "," +
                Digit(meaning.cursor->column) + "]";
      }
      break;
    case ScreenKind::kBreak:
    case ScreenKind::kOther:
      break;
  }
  return json + ",\"status\":" + Json(StatusLine(meaning, moves)) + "}";
}

std::optional<std::string> ScreenDescriber::Describe(const Screen& screen) {
  ScreenMeaning meaning = MeaningOf(screen);
  // The first screen may equal the default meaning; the test for an empty text lets it be
  // described all the same.
  if (meaning == meaning_ && !described_.empty()) {
    return std::nullopt;
  }
  // The moves stay while the board does, so a moving cursor or a change of turn does not wipe them
  // from the status.
  if (meaning.kind != ScreenKind::kGame) {
    moves_.clear();
  } else if (meaning.board != meaning_.board) {
    // A game reached from another kind of screen has no earlier board to compare with, so its
    // marks are not told as new.
    moves_ = meaning_.kind == ScreenKind::kGame ? NewMarks(meaning_, meaning) : std::string();
  }
  meaning_ = std::move(meaning);
  std::string description = DescriptionOf(meaning_, moves_);
  // Different meanings can read the same: a blank rules line that has just unrolled adds nothing
  // to the JSON.
  if (description == described_) {
    return std::nullopt;
  }
  described_ = description;
  return description;
}

}  // namespace eir
