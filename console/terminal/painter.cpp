/*
 * Turns an update of the terminal picture into one string of escape sequences and UTF-8 glyphs,
 * then hands it to the terminal. The painter skips empty updates; the encoder draws either a
 * notice or the listed cells, moving the cursor and changing the style only where needed. It does
 * so by remembering in `current_` the style its earlier bytes left behind, so the strings must
 * reach the terminal in the order they were encoded.
 */
#include "console/terminal/painter.h"

#include <cstddef>

#include "console/display/palette.h"
#include "console/terminal/notice.h"
#include "console/terminal/terminal_write.h"
#include "text/utf8.h"

namespace eir {
namespace {

// The number a mode sends for text-mode colour 0..15.
int TerminalColourOf(ColourMode mode, int text_mode_colour) {
  switch (mode) {
    case ColourMode::k256:
      return Nearest256(kTextModeColours[static_cast<std::size_t>(text_mode_colour)]);
    case ColourMode::kEight:
      // Eight colours have no bright half, so 8..15 fold onto 0..7: 12 & 7 is 4, and both come out
      // alike.
      return AnsiColourOf(text_mode_colour & 7);
    default:
      return AnsiColourOf(text_mode_colour);
  }
}

// One colour as a parameter of SGR: 24-bit, or the sixteen by SGR's own
// numbers. `base` is 30 for a foreground, 40 for a background.
std::string SgrColour(ColourMode mode, int text_mode_colour, int base) {
  if (mode == ColourMode::kDirect) {
    const Rgb rgb = kTextModeColours[static_cast<std::size_t>(text_mode_colour)];
    return std::to_string(base + 8) + ";2;" + std::to_string(rgb.red) + ";" +
           std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
  }
  const int ansi = AnsiColourOf(text_mode_colour);
  // The bright eight lie 60 above the dark ones: ANSI colour 9 is 30 + 60 + 1 = 91 as a foreground
  // and 101 as a background.
  return std::to_string(ansi < 8 ? base + ansi : base + 60 + ansi - 8);
}

}  // namespace

CellStyle StyleOf(ColourMode mode, Attribute attribute, bool underline) {
  CellStyle style;
  style.underline = underline;
  if (mode == ColourMode::kNone) {
    // Without colours only the order of the two numbers is kept: 0 on 7 is reversed, 7 on 0 is
    // not. The colours stay at their defaults, so AppendStyle finds no change in them.
    style.reverse = attribute.foreground() < attribute.background();
  } else if (UsesColour(mode)) {
    style.foreground = attribute.foreground();
    style.background = attribute.background();
  }
  return style;
}

UpdateEncoder::UpdateEncoder(TerminalStrings strings, ColourMode mode)
    : strings_(std::move(strings)), mode_(mode) {}

// A negative colour means that it stays as it is. At least one must be given: with none, the SGR
// form would be an empty ESC [ m, which resets every attribute.
void UpdateEncoder::AppendColours(int foreground, int background, std::string& bytes) const {
  if (mode_ == ColourMode::kDirect || mode_ == ColourMode::kSixteenBySgr) {
    std::string parameters;
    if (foreground >= 0) {
      parameters = SgrColour(mode_, foreground, 30);
    }
    if (background >= 0) {
      if (!parameters.empty()) {
        parameters += ';';
      }
      parameters += SgrColour(mode_, background, 40);
    }
    bytes += "\x1b[" + parameters + "m";
    return;
  }
  if (foreground >= 0) {
    bytes += WithParameters(strings_.foreground, TerminalColourOf(mode_, foreground));
  }
  if (background >= 0) {
    bytes += WithParameters(strings_.background, TerminalColourOf(mode_, background));
  }
}

void UpdateEncoder::AppendStyle(const CellStyle& style, std::string& bytes) {
  if (current_ == style) {
    return;
  }
  // Attributes are only ever turned off all together, colours with them.
  if (!current_ || (current_->reverse && !style.reverse) ||
      (current_->underline && !style.underline)) {
    bytes += strings_.normal;
    // Plain again, so the comparisons below send the colours anew even where the wanted ones equal
    // those before the reset.
    current_ = CellStyle{};
  }
  if (style.reverse && !current_->reverse) {
    bytes += strings_.reverse;
  }
  if (style.underline && !current_->underline) {
    bytes += strings_.underline;
  }
  const int foreground = style.foreground != current_->foreground ? style.foreground : -1;
  const int background = style.background != current_->background ? style.background : -1;
  if (foreground >= 0 || background >= 0) {
    AppendColours(foreground, background, bytes);
  }
  current_ = style;
}

void UpdateEncoder::AppendClear(std::string& bytes) {
  // Erased in the terminal's own colours.
  bytes += strings_.normal;
  current_ = CellStyle{};
  bytes += strings_.clear;
}

void UpdateEncoder::AppendNotice(int columns, int rows, std::string& bytes) {
  AppendClear(bytes);
  const std::vector<std::string> lines = NoticeLines(columns);
  const int top =
      rows > static_cast<int>(lines.size()) ? (rows - static_cast<int>(lines.size())) / 2 : 0;
  // Lines that do not fit below `top` are left out.
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    // Counted in characters, as a Cyrillic letter takes two bytes: 25 characters in 30 columns
    // start at column 2.
    const int width = static_cast<int>(DecodeUtf8(lines[i]).size());
    const int x = columns > width ? (columns - width) / 2 : 0;
    bytes += WithParameters(strings_.move, top + static_cast<int>(i), x);
    bytes += lines[i];
  }
}

void UpdateEncoder::Encode(const TerminalUpdate& update, int columns, int rows,
                           std::string& bytes) {
  if (update.notice) {
    AppendNotice(columns, rows, bytes);
    return;
  }
  if (update.clear) {
    AppendClear(bytes);
  }
  const UpdateCell* previous = nullptr;
  for (const UpdateCell& cell : update.cells) {
    if (strings_.last_cell_scrolls && cell.y == rows - 1 && cell.x == columns - 1) {
      continue;  // it would scroll the picture up a row
    }
    // A glyph moves the cursor one column on, so columns 5 and 6 of a row share one move, while
    // column 8 needs its own. The first cell always gets one, wherever the last update left the
    // cursor.
    if (previous == nullptr || cell.y != previous->y || cell.x != previous->x + 1) {
      bytes += WithParameters(strings_.move, cell.y, cell.x);
    }
    AppendStyle(StyleOf(mode_, cell.attribute, cell.underline), bytes);
    AppendUtf8(bytes, cell.glyph);
    previous = &cell;
  }
}

void Painter::Apply(const TerminalUpdate& update, int columns, int rows) {
  if (update.Empty()) {
    return;
  }
  // Encode only appends, so the bytes of the last update must go first.
  bytes_.clear();
  encoder_.Encode(update, columns, rows, bytes_);
  WriteToTerminal(bytes_);
}

}  // namespace eir
