#pragma once
// The terminal game in Debian's xterm as it is installed (TERM=xterm, no
// COLORTERM, its default bitmap font), on an X display of its own, and
// the window's pixels read back.

#include <sys/types.h>

#include <set>

#include "console/display/palette.h"
#include "support/xvfb_server.h"
#include "window_shot.h"

struct _XDisplay;

namespace eir::e2e {

class XtermGame {
 public:
  // Starts the display, then xterm of 80 x 25 with the game in it.
  XtermGame();
  ~XtermGame();
  XtermGame(const XtermGame&) = delete;
  XtermGame& operator=(const XtermGame&) = delete;

  // Waits for xterm's window, the only one on the display, and takes its
  // cells' size from it.
  bool WaitForWindow();
  WindowShot Shot();
  // Makes the window `columns` x `rows` cells, as a user's drag does.
  void ResizeTo(int columns, int rows);

  // The colours (0xRRGGBB) of the pixels of cell (row, column) of the
  // picture, which fills the 80 x 25 terminal: two of its columns.
  std::set<int> ColoursOfCell(const WindowShot& shot, int row, int column) const;
  // How many pixels of that cell have `colour`.
  int PixelsOf(const WindowShot& shot, int row, int column, Rgb colour) const;

 private:
  testing::XvfbServer server_;
  _XDisplay* display_ = nullptr;
  pid_t xterm_ = 0;
  unsigned long window_ = 0;
  int cell_width_ = 0;
  int cell_height_ = 0;
};

// As 0xRRGGBB.
int Packed(Rgb rgb);

}  // namespace eir::e2e
