/*
 * Paints the front screen and runs its three-item menu until the player chooses to play. TitleMenu
 * owns the selected and previous items and lends them by reference to RunMenuLoop, so the choice
 * survives a visit to InfoScreen. That visit paints over the display, so each round of the outer
 * loop draws the whole screen again before it reads keys.
 */
#include "screens/title_menu.h"

#include <array>
#include <string>

#include "screens/background.h"
#include "screens/banner.h"
#include "screens/info_screen.h"
#include "text/cp866.h"
#include "text/glyphs.h"

namespace eir {
namespace {

constexpr Text<20> kTitle = " ВОСЕМЬ-В-РЯДУ  v.1 "_cp866;
constexpr int kPlay = 1;
constexpr int kInformation = 2;
constexpr int kExit = 3;

// Items 1, 2 and 3 land on rows 13, 15 and 17, inside the panel body of rows 11 to 19.
constexpr int ItemRow(int item) {
  return 2 * item + 11;
}

// ░ × 4, ▒ × 32, ░ × 4, with no line end: a full row leaves the next
// write at the start of the next one.
void WriteBannerEdgeRow(Console& console) {
  console.Write(Repeat(glyph::kLightShade, 4));
  console.Write(Repeat(glyph::kMediumShade, 32));
  console.Write(Repeat(glyph::kLightShade, 4));
}

// Paints from back to front, since each write replaces what lies beneath: background, banner,
// title, menu panel, then the items.
void DrawTitleScreen(Console& console, const std::array<Text<10>, 3>& items) {
  FillBackground(console);
  DrawBannerBar(console);

  console.SetColor(10, 2);
  console.Locate(1, 1);
  console.WriteLine(Repeat(glyph::kLightShade, 40));
  WriteBannerEdgeRow(console);
  for (int i = 0; i < 3; ++i) {
    console.Write(Repeat(glyph::kLightShade, 4));
    console.Write(Repeat(glyph::kMediumShade, 4));
    console.Write(Repeat(glyph::kDarkShade, 24));
    console.Write(Repeat(glyph::kMediumShade, 4));
    console.WriteLine(Repeat(glyph::kLightShade, 4));
  }
  WriteBannerEdgeRow(console);
  console.WriteLine(Repeat(glyph::kLightShade, 40));

  console.SetColor(14, 1);
  // The 20-character title in columns 11 to 30 is centred on the middle one of the three dark
  // rows, 3 to 5.
  console.Locate(4, 11);
  console.WriteLine(kTitle);

  console.SetColor(10, 2);
  console.Locate(9, 6);
  console.WriteLine(Repeat(glyph::kLightShade, 30));
  console.Locate(10, 6);
  console.Write(Repeat(glyph::kLightShade, 1));
  console.Write(Repeat(glyph::kMediumShade, 28));
  console.WriteLine(Repeat(glyph::kLightShade, 1));
  for (int row = 11; row <= 19; ++row) {
    console.Locate(row, 6);
    console.Write(Repeat(glyph::kLightShade, 1));
    console.Write(Repeat(glyph::kMediumShade, 1));
    console.Write(Repeat(glyph::kDarkShade, 26));
    console.Write(Repeat(glyph::kMediumShade, 1));
    console.WriteLine(Repeat(glyph::kLightShade, 1));
  }
  console.Locate(20, 6);
  console.Write(Repeat(glyph::kLightShade, 1));
  console.Write(Repeat(glyph::kMediumShade, 28));
  console.WriteLine(Repeat(glyph::kLightShade, 1));
  console.Locate(21, 6);
  console.WriteLine(Repeat(glyph::kLightShade, 30));

  console.SetColor(15, 1);
  for (int item = 1; item <= 3; ++item) {
    // The first three blanks, columns 13 to 15, are the slot that DrawMarker fills.
    console.Locate(ItemRow(item), 13);
    console.Write("   ");
    console.Write(items[static_cast<std::size_t>(item - 1)]);
    console.WriteLine("   ");
  }
}

// Selected and previous must differ: the blanks are written last and would wipe out the marker if
// both named the same row.
void DrawMarker(Console& console, int selected, int previous) {
  console.SetColor(30, 1);
  console.Locate(ItemRow(selected), 13);
  console.Write(Repeat(glyph::kPointerLeft, 1));       // ◄
  console.Write(Repeat(glyph::kDiamond, 1));           // ♦
  console.WriteLine(Repeat(glyph::kPointerRight, 1));  // ►
  console.Locate(ItemRow(previous), 13);
  console.WriteLine("   ");
}

// Returns a key of at least one character, which the caller's key.back() relies on.
std::string PollForKey(Console& console) {
  std::string key;
  while (key.empty()) {
    key = console.ReadKey();
  }
  return key;
}

// Moves the marker over the items until Enter. Only the last character of
// the key is compared, so the typed capitals H and P act like Up and Down.
void RunMenuLoop(Console& console, int& selected, int& previous) {
  std::string key;
  while (key != keys::kEnter) {
    DrawMarker(console, selected, previous);
    key = PollForKey(console);
    const char last = key.back();
    if (last == scan::kUp && selected != 1) {
      // Saved before the change so that the next DrawMarker clears the old slot: going from 2 to 3
      // draws on row 17 and blanks row 15.
      previous = selected;
      --selected;
      console.Tone(40, 1);
    }
    if (last == scan::kDown && selected != 3) {
      previous = selected;
      ++selected;
      console.Tone(40, 1);
    }
  }
}

void SayFarewell(Console& console) {
  console.Tone(100, 1);
  // Frequency 0 is a silent tone that keeps the beeps apart.
  console.Tone(0, 1);
  console.Tone(100, 1);
  console.Tone(0, 1);
  console.Tone(60, 1);
  console.Tone(0, 1);
}

}  // namespace

void TitleMenu(Console& console) {
  const std::array<Text<10>, 3> items = {"ИГРА      "_cp866, "ИНФОРМАЦИЯ"_cp866,
                                         "ВЫХОД     "_cp866};
  console.SetTextMode();
  int selected = kPlay;
  int previous = kInformation;
  for (;;) {
    DrawTitleScreen(console, items);
    // After InfoScreen, the first key read here is the one that ended its wait, so Up moves
    // straight to item 1.
    RunMenuLoop(console, selected, previous);
    switch (selected) {
      case kPlay:
        console.Tone(80, 2);
        return;
      case kInformation:
        console.Tone(50, 2);
        InfoScreen(console);
        break;  // draw the title screen again, item 2 still selected
      case kExit:
        SayFarewell(console);
        console.SetColor(7, 0);
        console.EndProgram();
    }
  }
}

}  // namespace eir
