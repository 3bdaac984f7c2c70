/*
 * Decides whether blinking cells can be written past ncurses, and builds the bytes that do it.
 * BlinkTurnStringsFor takes the strings from the loaded description or refuses; BlinkTurnBytes
 * then fills them in cell by cell, between a cursor save and restore.
 */
#include "console/terminal/blink_turn.h"

#include <term.h>

#include "console/terminal/terminfo.h"
#include "text/cp866.h"

namespace eir {
namespace {

// Two literals, because a 7 straight after \x1b would be read as another digit of the hex escape.
const std::string kSaveCursor =
    "\x1b"
    "7";
const std::string kRestoreCursor =
    "\x1b"
    "8";

// A string capability with its parameters filled in.
std::string Filled(const std::string& capability, int first, int second = 0) {
  // tiparm may reuse its buffer at the next call, so the result is copied out at once.
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled != nullptr ? filled : "";
}

}  // namespace

std::optional<BlinkTurnStrings> BlinkTurnStringsFor(ColourMode mode) {
  if (TerminfoString("sc") != kSaveCursor || TerminfoString("rc") != kRestoreCursor) {
    return std::nullopt;
  }
  if (TerminfoString("smcup").find(kSaveCursor) != std::string::npos ||
      TerminfoString("rmcup").find(kRestoreCursor) != std::string::npos) {
    return std::nullopt;
  }
  if (mode == ColourMode::kEight || mode == ColourMode::kNone) {
    return std::nullopt;
  }
  BlinkTurnStrings strings{TerminfoString("cup"), TerminfoString("sgr0"), TerminfoString("setaf"),
                           TerminfoString("setab")};
  // kCharactersOnly gets through without the colour strings.
  if (strings.move.empty() || strings.normal.empty() ||
      (UsesColour(mode) && (strings.foreground.empty() || strings.background.empty()))) {
    return std::nullopt;
  }
  return strings;
}

std::string BlinkTurnBytes(const BlinkTurnStrings& strings, ColourMode mode,
                           const std::vector<PairDefinition>& pairs_by_number,
                           const std::vector<PaintCell>& cells) {
  std::string bytes = kSaveCursor;
  const PaintCell* previous = nullptr;
  for (const PaintCell& cell : cells) {
    // Drawing a glyph moves the cursor one column on, so x 11 right after x 10 in the same row
    // needs no move.
    if (previous == nullptr || cell.y != previous->y || cell.x != previous->x + 1) {
      bytes += Filled(strings.move, cell.y, cell.x);
    }
    // The reset clears colours too, so it must come before them.
    if (previous == nullptr || !(cell.attribute == previous->attribute)) {
      bytes += strings.normal;
      const auto pair = static_cast<std::size_t>(StyleOf(mode, cell.attribute).pair);
      // Pair 0, or a number outside the table, keeps the default colours that the reset left.
      if (pair != 0 && pair < pairs_by_number.size()) {
        bytes += Filled(strings.foreground, pairs_by_number[pair].foreground) +
                 Filled(strings.background, pairs_by_number[pair].background);
      }
    }
    AppendUtf8(bytes, cell.glyph);
    previous = &cell;
  }
  return bytes + kRestoreCursor;
}

}  // namespace eir
