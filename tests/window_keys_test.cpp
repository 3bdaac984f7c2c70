/*
 * Feeds hand-built SDL key and text events to a KeyTranslator and compares the InputEvents it puts
 * in a list with the expected ones. A table of key-down cases runs through one parameterized test,
 * and ordinary characters are tested through TextInput instead. The two calls are linked by state
 * inside the translator: a KeyDown can make it drop the TextInput that follows. The last test
 * therefore keeps one translator throughout and calls KeyDown before the matching TextInput, while
 * the table gives each case a fresh one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/window/key_translation.h"

namespace eir {
namespace {

// The scancode is the physical key and sym is what the layout makes of it. They are separate
// arguments so that a case can let them disagree, as the Russian layout cases do.
SDL_KeyboardEvent KeyEvent(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                           bool repeat = false) {
  // Value-initialized, so the fields not set below, such as the timestamp and window ID, are zero
  // rather than indeterminate.
  SDL_KeyboardEvent key{};
  key.type = SDL_KEYDOWN;
  key.state = SDL_PRESSED;
  key.repeat = repeat ? 1 : 0;
  key.keysym.scancode = scancode;
  key.keysym.sym = sym;
  key.keysym.mod = mod;
  return key;
}

// One key press as one event, even when its key string holds more than one byte.
InputEvent Typed(std::string key) {
  return {InputEvent::Kind::kKey, std::move(key)};
}
// A press that yields no key: the event's string stays empty and only its kind tells it from
// kBreak.
const InputEvent kPressOnly{InputEvent::Kind::kPressOnly, {}};
const InputEvent kBreak{InputEvent::Kind::kBreak, {}};

// One row of the table: the key event to build and everything KeyDown must produce for it. An
// empty events list is an expectation too: the key must add nothing. The name becomes part of the
// GoogleTest test name, so it must be unique in the table and made of letters and digits.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  Uint16 mod;
  bool repeat;
  std::vector<InputEvent> events;
  // Defaulted so that a row spells out an action only when the key is for the window, as F11 and
  // Alt+Enter are.
  WindowAction action = WindowAction::kNone;
};

class WindowKeys : public ::testing::TestWithParam<KeyCase> {};

// KeyDown answers in two ways, by its return value and through the list, and both are checked. A
// key that toggles fullscreen must therefore also leave the list empty, or the game would receive
// it as well.
TEST_P(WindowKeys, KeyDownGivesTheTextModesInput) {
  const KeyCase& c = GetParam();
  KeyTranslator translator;
  std::vector<InputEvent> events;
  EXPECT_EQ(translator.KeyDown(KeyEvent(c.scancode, c.sym, c.mod, c.repeat), events), c.action);
  EXPECT_EQ(events, c.events);
}

// Takes an int so that the table can use decimal codes above 127, such as 141. The cast keeps the
// same byte, 0x8D, even where char is signed.
std::string Ext(int scan_code) {
  return keys::Extended(static_cast<char>(scan_code));
}

// SDLK_* of the Cyrillic letters are their code points.
constexpr SDL_Keycode kCyrillicShortI = 0x439;  // й, on the Q key of a Russian layout

// The function keys' codes run in sequence for each modifier: F1 is 59, so F10 is 59 + 9 = 68, and
// Alt+F4 is 104 + 3 = 107. Alt with the digit row starts at 120 for 1 and ends at 129 for 0, which
// sits after 9. Alt with a letter follows the physical key, so Q gives 16 even when the layout
// puts й there. Ctrl with a letter gives its place in the alphabet: Z is 26, or 0x1a. Ctrl+C is
// the exception and gives a break.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    ::testing::Values(
        KeyCase{"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, false, {Typed(keys::kUp)}},
        KeyCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, false, {Typed(keys::kDown)}},
        KeyCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, false, {Typed(keys::kLeft)}},
        KeyCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, false, {Typed(keys::kRight)}},
        KeyCase{
            "RightRepeats", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, true, {Typed(keys::kRight)}},
        KeyCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, false, {Typed("\r")}},
        KeyCase{
            "KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, false, {Typed("\r")}},
        KeyCase{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, false, {Typed("\x1b")}},
        KeyCase{
            "Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, false, {Typed("\b")}},
        KeyCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, false, {Typed("\t")}},
        KeyCase{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, false, {Typed(Ext(15))}},
        KeyCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, false, {Typed(Ext(71))}},
        KeyCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, false, {Typed(Ext(83))}},
        KeyCase{"KeypadUpWithoutNumLock",
                SDL_SCANCODE_KP_8,
                SDLK_KP_8,
                KMOD_NONE,
                false,
                {Typed(keys::kUp)}},
        // Shift with a grey cursor key is the plain key; Ctrl and Alt give
        // codes of their own, which the game ignores.
        KeyCase{
            "ShiftLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT, false, {Typed(keys::kLeft)}},
        KeyCase{"CtrlUp", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, false, {Typed(Ext(141))}},
        KeyCase{"CtrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, false, {Typed(Ext(116))}},
        KeyCase{"AltDown", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LALT, false, {Typed(Ext(160))}},
        KeyCase{"AltLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT, false, {Typed(Ext(155))}},
        KeyCase{"CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, false, {Typed(Ext(119))}},
        KeyCase{"KeypadDigitWithNumLockIsText", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, false, {}},
        KeyCase{"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, false, {Typed(Ext(59))}},
        KeyCase{"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, false, {Typed(Ext(68))}},
        KeyCase{"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT, false, {Typed(Ext(84))}},
        KeyCase{"CtrlF2", SDL_SCANCODE_F2, SDLK_F2, KMOD_LCTRL, false, {Typed(Ext(95))}},
        KeyCase{"AltF4", SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, false, {Typed(Ext(107))}},
        KeyCase{"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, false, {Typed(Ext(134))}},
        KeyCase{"AltF12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, false, {Typed(Ext(140))}},
        KeyCase{"AltQ", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, false, {Typed(Ext(16))}},
        KeyCase{"AltM", SDL_SCANCODE_M, SDLK_m, KMOD_RALT, false, {Typed(Ext(50))}},
        KeyCase{
            "AltShiftA", SDL_SCANCODE_A, SDLK_a, KMOD_LALT | KMOD_LSHIFT, false, {Typed(Ext(30))}},
        KeyCase{"Alt1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, false, {Typed(Ext(120))}},
        KeyCase{"Alt0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, false, {Typed(Ext(129))}},
        KeyCase{"AltQOnARussianLayout",
                SDL_SCANCODE_Q,
                kCyrillicShortI,
                KMOD_LALT,
                false,
                {Typed(Ext(16))}},
        KeyCase{"AltGrTypesText", SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, false, {}},
        KeyCase{"CtrlA", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, false, {Typed("\x01")}},
        KeyCase{"CtrlZ", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, false, {Typed("\x1a")}},
        KeyCase{"PlainLetterIsText", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, {}},
        KeyCase{"SpaceIsText", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, false, {}},
        KeyCase{
            "LeftShiftAlone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, false, {kPressOnly}},
        KeyCase{
            "RightShiftAlone", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, false, {kPressOnly}},
        KeyCase{"CtrlAlone", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, false, {kPressOnly}},
        KeyCase{"RightCtrlAlone", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, false, {kPressOnly}},
        KeyCase{"AltAlone", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, false, {kPressOnly}},
        KeyCase{"AltGrAlone", SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE, false, {kPressOnly}},
        KeyCase{"CapsLock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, false, {kPressOnly}},
        KeyCase{"HeldShiftDoesNotRepeat", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, true, {}},
        KeyCase{"CtrlC", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, false, {kBreak}},
        KeyCase{"CtrlBreak", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, false, {kBreak}},
        KeyCase{"PauseAlone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, false, {}},
        KeyCase{"F11",
                SDL_SCANCODE_F11,
                SDLK_F11,
                KMOD_NONE,
                false,
                {},
                WindowAction::kToggleFullscreen},
        KeyCase{"HeldF11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true, {}},
        KeyCase{"AltEnter",
                SDL_SCANCODE_RETURN,
                SDLK_RETURN,
                KMOD_LALT,
                false,
                {},
                WindowAction::kToggleFullscreen}),
    [](const ::testing::TestParamInfo<KeyCase>& key) { return std::string(key.param.name); });

// The list is new on each call but the translator is the caller's, so a result holds this call's
// events alone while the translator's state carries over.
std::vector<InputEvent> Text(KeyTranslator& translator, const std::string& utf8) {
  std::vector<InputEvent> events;
  translator.TextInput(utf8, events);
  return events;
}

// No KeyDown comes first here, so text is accepted by a translator that has seen no key. The
// capitals start at 0x80, which puts Ж, six places after А, at 0x86. The small letters are split:
// д is in the run from 0xa0, but я ends the run from 0xe0, at 0xef.
TEST(WindowText, TypedCharactersBecomeTheirCodePage866Bytes) {
  KeyTranslator translator;
  EXPECT_EQ(Text(translator, "a"), std::vector<InputEvent>{Typed("a")});
  EXPECT_EQ(Text(translator, "H"), std::vector<InputEvent>{Typed("H")});
  EXPECT_EQ(Text(translator, " "), std::vector<InputEvent>{Typed(" ")});
  EXPECT_EQ(Text(translator, "Ж"), std::vector<InputEvent>{Typed("\x86")});
  EXPECT_EQ(Text(translator, "я"), std::vector<InputEvent>{Typed("\xef")});
  EXPECT_EQ(Text(translator, "Ё"), std::vector<InputEvent>{Typed("\xf0")});
  EXPECT_EQ(Text(translator, "№"), std::vector<InputEvent>{Typed("\xfc")});
  // One TextInput can carry several characters, and each becomes an event of its own, in order.
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(Text(translator, "дa"), (std::vector<InputEvent>{Typed("\xa4"), Typed("a")}));
}

// The byte 0xff occurs nowhere in UTF-8, and 0xd0 opens a two-byte sequence that has no second
// byte here. Both must give an empty list.
TEST(WindowText, CharactersThatTheCodePageLacksOrThatAreControlsAreIgnored) {
  KeyTranslator translator;
  EXPECT_TRUE(Text(translator, "€").empty());
  EXPECT_TRUE(Text(translator, "ä").empty());
  EXPECT_TRUE(Text(translator, "😀").empty());
  EXPECT_TRUE(Text(translator, "☺").empty());  // code 1 is Ctrl+A, not a character
  EXPECT_TRUE(Text(translator, "⌂").empty());  // code 127
  EXPECT_TRUE(Text(translator, "\xff").empty());
  EXPECT_TRUE(Text(translator, "\xd0").empty());  // cut short
  // Only the unsupported character is dropped; the rest of the same text still arrives.
  EXPECT_EQ(Text(translator, "€x"), std::vector<InputEvent>{Typed("x")});
}

// The steps share one translator and their order matters, since each shows what the previous key
// press leaves behind for the next text.
TEST(WindowText, AKeyThatGaveItsOwnInputIsNotCountedAgainAsText) {
  KeyTranslator translator;
  std::vector<InputEvent> events;
  translator.KeyDown(KeyEvent(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT), events);
  translator.TextInput("q", events);
  EXPECT_EQ(events, std::vector<InputEvent>{Typed(Ext(16))});

  // Ctrl with a digit gives nothing of its own, and its text is no key.
  events.clear();
  // KeyDown adds no event here, yet the text after it must still be dropped. An empty result from
  // KeyDown is therefore not enough to let text through.
  translator.KeyDown(KeyEvent(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), events);
  translator.TextInput("1", events);
  EXPECT_TRUE(events.empty());

  // The next plain key types again, Shift included.
  translator.KeyDown(KeyEvent(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), events);
  // W adds nothing at key-down; its event comes from the TextInput below, already in the case that
  // Shift gave it.
  translator.KeyDown(KeyEvent(SDL_SCANCODE_W, SDLK_w, KMOD_LSHIFT), events);
  translator.TextInput("W", events);
  // The list was empty before these calls, so the first entry comes from Shift alone and the
  // second from the text.
  EXPECT_EQ(events, (std::vector<InputEvent>{kPressOnly, Typed("W")}));

  // A Russian layout types Cyrillic letters.
  events.clear();
  // The same physical key as in the Alt+Q step, now without a modifier, so its text counts: й is
  // nine places after а at 0xa0, giving 0xa9.
  translator.KeyDown(KeyEvent(SDL_SCANCODE_Q, kCyrillicShortI), events);
  translator.TextInput("й", events);
  EXPECT_EQ(events, std::vector<InputEvent>{Typed("\xa9")});
}

}  // namespace
}  // namespace eir
