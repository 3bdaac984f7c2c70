/*
 * Keeps the last presented screen, so that a refresh can draw it again in the blink phases of that
 * moment.
 */
#include "console/picture/picture_io.h"

#include "console/picture/embedded_font.h"

namespace eir {

// The renderer keeps a reference to font_, which must therefore be constructed first.
PictureIo::PictureIo(Clock& clock) : BlinkingIo(clock), font_(BuiltInFont()), renderer_(font_) {}

void PictureIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  needs_ = BlinkNeedsOf(screen);
  Draw();
}

void PictureIo::Draw() {
  if (!have_wanted_) {
    return;
  }
  const std::vector<DotRect> drawn = renderer_.Draw(wanted_, BlinkPhasesAt(clock().Now()));
  Show(renderer_.dots(), drawn);
}

BlinkNeeds PictureIo::Refresh() {
  Draw();
  return needs_;
}

}  // namespace eir
