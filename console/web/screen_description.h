#pragma once
// The screen's meaning as the page shows it to a screen reader, in the
// game's own Russian with the English of the README beside it: the menu's
// items and the marked one, the rules as their text, the board's cells
// and the cursor's, and one line for the polite status region (the marks
// just put, the result, whose move it is and the scores). Handed to the
// page only when it has changed. Pure.

#include <optional>
#include <string>

#include "console/screen.h"
#include "console/web/screen_meaning.h"

namespace eir {

// What the status region says of `meaning`; `moves` are the marks that
// the board's last change brought ("X at row 4, column 4. ..."), if any.
std::string StatusLine(const ScreenMeaning& meaning, const std::string& moves);

// The page's description of `meaning`, as JSON.
std::string DescriptionOf(const ScreenMeaning& meaning, const std::string& moves);

class ScreenDescriber {
 public:
  // The description of `screen` as the page takes it, when it differs
  // from the one given last.
  std::optional<std::string> Describe(const Screen& screen);
  // The meaning of the screen described last.
  const ScreenMeaning& meaning() const { return meaning_; }

 private:
  ScreenMeaning meaning_;
  std::string moves_;
  std::string described_;
};

}  // namespace eir
