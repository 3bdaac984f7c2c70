// The browser's keys give the game what the window's give it: the same
// keys pressed, as SDL and as a KeyboardEvent report them, give the same
// input, Ctrl and Alt with the cursor keys included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/web/key_translation.h"
#include "console/window/key_translation.h"

namespace eir {
namespace {

// One key press told twice, once in SDL's terms and once in the page's, so that both translators
// can be run on it and compared.
struct SameKey {
  const char* name;
  // As SDL reports it: the key going down, then the text it types, if any.
  SDL_Scancode scancode;
  // The scancode is the key's place on the keyboard, while this is what the layout puts there: on
  // a Russian layout the Q key has 0x439, the Unicode number of й.
  SDL_Keycode sym;
  // The modifiers held, left and right told apart; the page's side has a single flag for each of
  // Shift, Ctrl and Alt.
  Uint16 mod;
  // Empty, and not null, when the key types nothing: InWindow reads its first character.
  const char* sdl_text;
  // As the page hears it.
  BrowserKey browser;
};

// Plays the press to the window's translator in the order SDL sends it, key first and text after,
// and collects the input of both steps in one list.
std::vector<InputEvent> InWindow(const SameKey& c) {
  SDL_KeyboardEvent key{};
  key.type = SDL_KEYDOWN;
  // The repeat flag is taken from the browser's side, so a case states it once, through Repeating,
  // and the two reports cannot disagree.
  key.repeat = c.browser.repeat ? 1 : 0;
  key.keysym.scancode = c.scancode;
  key.keysym.sym = c.sym;
  key.keysym.mod = c.mod;
  // A new translator for each case, so that nothing it may remember from one key reaches the next.
  KeyTranslator translator;
  std::vector<InputEvent> events;
  translator.KeyDown(key, events);
  // SDL sends no text event for a key that types nothing, so none is made up here.
  if (*c.sdl_text != '\0') {
    translator.TextInput(c.sdl_text, events);
  }
  return events;
}

// The page reports the key and its character in one event, so a single call gives all the input,
// where the window may need two.
std::vector<InputEvent> InBrowser(const BrowserKey& key) {
  std::vector<InputEvent> events;
  TranslateKeyDown(key, events);
  return events;
}

// `code` names the key's place and `key` what it gives, as in a KeyboardEvent: the keypad's 8 is
// "Numpad8" with "8" or "ArrowUp", depending on Num Lock. The flags after Alt start false; the
// helpers below set theirs by name.
BrowserKey Key(std::string code, std::string key, bool shift = false, bool ctrl = false,
               bool alt = false) {
  return {std::move(code), std::move(key), shift, ctrl, alt, false, false, false};
}
// Takes a copy and returns it changed, so that it can be wrapped round Key inside the table of
// cases.
BrowserKey Repeating(BrowserKey key) {
  key.repeat = true;
  return key;
}
BrowserKey WithNumLock(BrowserKey key) {
  key.num_lock = true;
  return key;
}

class BrowserKeys : public ::testing::TestWithParam<SameKey> {};

// The window's answer is the expected one, so a case carries no expected input of its own. An
// empty list on both sides is agreement too.
TEST_P(BrowserKeys, GiveWhatTheWindowGives) {
  const SameKey& c = GetParam();
  const std::vector<InputEvent> window = InWindow(c);
  EXPECT_EQ(InBrowser(c.browser), window);
}

// Ctrl+Up is the text-mode keyboard's own code, not a plain arrow, in both.
TEST(BrowserKeysCodes, CtrlAndAltWithTheCursorKeysAreNotPlainArrows) {
  // The table only asks that the two sides agree; here the code itself is fixed, 141 for Ctrl+Up.
  // The fourth argument of Key is Ctrl.
  EXPECT_EQ(
      InBrowser(Key("ArrowUp", "ArrowUp", false, true)),
      (std::vector<InputEvent>{{InputEvent::Kind::kKey, keys::Extended(static_cast<char>(141))}}));
  // The same for Alt, the fifth argument: Alt+Left is 155.
  EXPECT_EQ(
      InBrowser(Key("ArrowLeft", "ArrowLeft", false, false, true)),
      (std::vector<InputEvent>{{InputEvent::Kind::kKey, keys::Extended(static_cast<char>(155))}}));
}

// To add a case, give both reports of the same press: the modifiers in KMOD_ bits and again as
// Key's flags, and the text in `sdl_text` and again as the page's `key`. With Ctrl or Alt held the
// SDL text is empty even for a letter, while the page still names it, as "z" for Ctrl+Z. Named
// keys such as "Shift" or "ContextMenu" also have no text. The lambda makes each name part of the
// test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeys,
    ::testing::Values(
        SameKey{"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, "", Key("ArrowUp", "ArrowUp")},
        SameKey{"ShiftRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, "",
                Key("ArrowRight", "ArrowRight", true)},
        SameKey{"RightRepeats", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, "",
                Repeating(Key("ArrowRight", "ArrowRight"))},
        SameKey{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, "", Key("Enter", "Enter")},
        SameKey{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, "",
                WithNumLock(Key("NumpadEnter", "Enter"))},
        SameKey{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, "", Key("Escape", "Escape")},
        SameKey{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, "",
                Key("Backspace", "Backspace")},
        SameKey{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, "", Key("Tab", "Tab", true)},
        SameKey{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, "", Key("Delete", "Delete")},
        SameKey{"KeypadUpWithoutNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, "",
                Key("Numpad8", "ArrowUp")},
        SameKey{"KeypadDigitWithNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8",
                WithNumLock(Key("Numpad8", "8"))},
        SameKey{"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, "", Key("F1", "F1")},
        SameKey{"ShiftF10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, "", Key("F10", "F10", true)},
        SameKey{"CtrlF2", SDL_SCANCODE_F2, SDLK_F2, KMOD_LCTRL, "", Key("F2", "F2", false, true)},
        SameKey{"AltF12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, "",
                Key("F12", "F12", false, false, true)},
        SameKey{"F11IsTheFullScreen", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, "", Key("F11", "F11")},
        SameKey{"AltEnterIsTheFullScreen", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, "",
                Key("Enter", "Enter", false, false, true)},
        SameKey{"AltQOnARussianLayout", SDL_SCANCODE_Q, 0x439, KMOD_LALT, "",
                Key("KeyQ", "й", false, false, true)},
        SameKey{"Alt0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, "",
                Key("Digit0", "0", false, false, true)},
        SameKey{"CtrlZ", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, "", Key("KeyZ", "z", false, true)},
        SameKey{"LetterTypesItself", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a", Key("KeyA", "a")},
        SameKey{"CapitalH", SDL_SCANCODE_H, SDLK_h, KMOD_LSHIFT, "H", Key("KeyH", "H", true)},
        SameKey{"CyrillicLetter", SDL_SCANCODE_Q, 0x439, KMOD_NONE, "й", Key("KeyQ", "й")},
        SameKey{"LetterTheCodePageLacks", SDL_SCANCODE_E, SDLK_e, KMOD_NONE, "€", Key("KeyE", "€")},
        SameKey{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, " ", Key("Space", " ")},
        SameKey{"ShiftAlone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, "",
                Key("ShiftLeft", "Shift", true)},
        SameKey{"HeldShiftDoesNotRepeat", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, "",
                Repeating(Key("ShiftLeft", "Shift", true))},
        SameKey{"CtrlAlone", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, "",
                Key("ControlRight", "Control", false, true)},
        SameKey{"AltAlone", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, "",
                Key("AltLeft", "Alt", false, false, true)},
        SameKey{"CtrlC", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, "", Key("KeyC", "c", false, true)},
        SameKey{"CtrlBreak", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, "",
                Key("Pause", "Cancel", false, true)},
        SameKey{"PauseAlone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, "", Key("Pause", "Pause")},
        SameKey{"CtrlUp", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, "",
                Key("ArrowUp", "ArrowUp", false, true)},
        SameKey{"CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_RCTRL, "",
                Key("Home", "Home", false, true)},
        SameKey{"AltLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT, "",
                Key("ArrowLeft", "ArrowLeft", false, false, true)},
        SameKey{"AltDelete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LALT, "",
                Key("Delete", "Delete", false, false, true)},
        SameKey{"CtrlKeypadUpWithoutNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LCTRL, "",
                Key("Numpad8", "ArrowUp", false, true)},
        SameKey{"NamedKeyTypesNothing", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, "",
                Key("ContextMenu", "ContextMenu")}),
    [](const ::testing::TestParamInfo<SameKey>& key) { return std::string(key.param.name); });

// Some systems report AltGr as Ctrl and Alt: it still types its character.
TEST(BrowserText, AltGrReportedAsCtrlAndAltTypesItsCharacter) {
  // Ctrl and Alt are both set, as such a system reports them; `alt_graph` is what marks the pair
  // as AltGr.
  BrowserKey at_sign = Key("KeyQ", "@", false, true, true);
  at_sign.alt_graph = true;
  // Compared with the character itself, since there is no window report to set beside it.
  EXPECT_EQ(InBrowser(at_sign), (std::vector<InputEvent>{{InputEvent::Kind::kKey, "@"}}));
}

}  // namespace
}  // namespace eir
