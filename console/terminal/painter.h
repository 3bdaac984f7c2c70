#pragma once
// Applies an update to the terminal: the bytes that draw its cells, in the
// colours of the terminal's colour mode, made from the terminal's own
// strings, and written in one burst. The only writer of every picture.

#include <optional>
#include <string>

#include "console/screen.h"
#include "console/terminal/colours.h"
#include "console/terminal/presenter.h"
#include "console/terminal/terminfo.h"

namespace eir {

// How one cell is drawn: text-mode colours (-1: the terminal's own) and
// attributes. Bright colours are never bold: bold changes the glyph.
struct CellStyle {
  int foreground = -1;
  int background = -1;
  bool reverse = false;
  bool underline = false;
  bool operator==(const CellStyle&) const = default;
};
CellStyle StyleOf(ColourMode mode, Attribute attribute, bool underline = false);

// Paints as bytes. Pure but for the terminal library's filling in of the
// strings' parameters; it keeps what it last set the terminal's colours
// to, so that each update sends only the changes.
class UpdateEncoder {
 public:
  UpdateEncoder(TerminalStrings strings, ColourMode mode);

  // Appends to `bytes` what makes a terminal of `terminal_columns` x `terminal_rows`
  // `update`.
  void Encode(const TerminalUpdate& update, int terminal_columns, int terminal_rows,
              std::string& bytes);
  // The terminal's colours and attributes are unknown from now on: it was
  // given to another program, or cleared.
  void Forget() { current_.reset(); }

 private:
  void AppendStyle(const CellStyle& style, std::string& bytes);
  void AppendColours(int foreground, int background, std::string& bytes) const;
  void AppendNotice(int terminal_columns, int terminal_rows, std::string& bytes);
  void AppendClear(std::string& bytes);

  TerminalStrings strings_;
  ColourMode mode_;
  std::optional<CellStyle> current_;
};

class Painter {
 public:
  Painter(const TerminalStrings& strings, ColourMode mode) : encoder_(strings, mode) {}

  // Sends the update in one burst; an empty update sends nothing.
  void Apply(const TerminalUpdate& update, int terminal_columns, int terminal_rows);
  void Forget() { encoder_.Forget(); }

 private:
  UpdateEncoder encoder_;
  std::string bytes_;  // kept for its storage
};

}  // namespace eir
