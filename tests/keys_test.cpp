// The text-mode keyboard's codes for keys held with Shift, Ctrl or Alt,
// which every front end takes from one table.
#include <gtest/gtest.h>

#include "console/keyboard/keyboard.h"
#include "console/keyboard/scan_codes.h"
#include "console/keys.h"

namespace eir {
namespace {

TEST(ModifiedKeys, GreyKeysGiveTheEnhancedKeyboardsCodes) {
  const Modifiers none;
  const Modifiers shift{true, false, false};
  const Modifiers ctrl{false, true, false};
  const Modifiers alt{false, false, true};
  const struct {
    GreyKey key;
    int plain, ctrl, alt;
  } cases[] = {
      {GreyKey::kUp, 72, 141, 152},     {GreyKey::kDown, 80, 145, 160},
      {GreyKey::kLeft, 75, 115, 155},   {GreyKey::kRight, 77, 116, 157},
      {GreyKey::kHome, 71, 119, 151},   {GreyKey::kEnd, 79, 117, 159},
      {GreyKey::kPageUp, 73, 132, 153}, {GreyKey::kPageDown, 81, 118, 161},
      {GreyKey::kInsert, 82, 146, 162}, {GreyKey::kDelete, 83, 147, 163},
  };
  for (const auto& c : cases) {
    const auto code = [&](Modifiers m) {
      return static_cast<unsigned char>(scan::GreyKeyScanCode(c.key, m));
    };
    EXPECT_EQ(code(none), c.plain) << c.plain;
    EXPECT_EQ(code(shift), c.plain) << c.plain << ": Shift gives the plain key";
    EXPECT_EQ(code(ctrl), c.ctrl) << c.plain;
    EXPECT_EQ(code(alt), c.alt) << c.plain;
    EXPECT_EQ(code({true, true, false}), c.ctrl) << c.plain;
    EXPECT_EQ(code({false, true, true}), c.alt) << c.plain;
  }
  // The game compares only the last character with H, P, K and M: no
  // modified cursor key may look like a plain one.
  for (const GreyKey key : {GreyKey::kUp, GreyKey::kDown, GreyKey::kLeft, GreyKey::kRight}) {
    for (const Modifiers m : {ctrl, alt}) {
      const char code = scan::GreyKeyScanCode(key, m);
      EXPECT_TRUE(code != 'H' && code != 'P' && code != 'K' && code != 'M') << int{code};
    }
  }
}

TEST(ModifiedKeys, FunctionKeysHaveACodeForEachModifier) {
  const struct {
    int number;
    Modifiers modifiers;
    int code;
  } cases[] = {
      {1, {}, 59},
      {10, {}, 68},
      {11, {}, 133},
      {12, {}, 134},
      {1, {true, false, false}, 84},
      {10, {true, false, false}, 93},
      {11, {true, false, false}, 135},
      {12, {true, false, false}, 136},
      {2, {false, true, false}, 95},
      {12, {false, true, false}, 138},
      {4, {false, false, true}, 107},
      {11, {false, false, true}, 139},
      {12, {true, true, true}, 140},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>(scan::FunctionKeyScanCode(c.number, c.modifiers)), c.code)
        << "F" << c.number;
  }
}

// The rule of every front end for control codes, as a terminal sends them
// and Ctrl with a letter types them.
TEST(ControlKeys, EachCodeIsItsOwnKeyButTheBreakAndCodeZero) {
  const InputEvent brk{InputEvent::Kind::kBreak, {}};
  const struct {
    unsigned char code;
    InputEvent key;
  } cases[] = {
      {0, TypedKey(keys::Extended(3))},  // the text mode's Ctrl+2
      {1, TypedKey("\x01")},
      {3, brk},
      {8, TypedKey(keys::kBackspace)},
      {9, TypedKey(keys::kTab)},
      {10, TypedKey("\n")},  // Ctrl+J: no Enter
      {13, TypedKey(keys::kEnter)},
      {26, TypedKey("\x1a")},
      {27, TypedKey(keys::kEsc)},
      {31, TypedKey("\x1f")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ControlCodeKey(c.code), c.key) << int{c.code};
  }
  EXPECT_EQ(ControlLetter('a'), TypedKey("\x01"));
  EXPECT_EQ(ControlLetter('j'), TypedKey("\n"));
  EXPECT_EQ(ControlLetter('z'), TypedKey("\x1a"));
}

}  // namespace
}  // namespace eir
