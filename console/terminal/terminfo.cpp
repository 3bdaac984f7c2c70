/*
 * Reads capabilities through the terminfo library, which must have loaded a terminal description
 * before these functions are called. Both loaders go through TerminfoString, so an absent
 * capability becomes an empty string and delays are gone before anything is stored.
 */
#include "console/terminal/terminfo.h"

#include <term.h>

namespace eir {
namespace {

// The keys the game can tell apart, by their capability names.
constexpr std::string_view kKeyCapabilities[] = {
    "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp",  "knp",  "kich1", "kdch1", "kLFT",
    "kRIT",  "kHOM",  "kEND",  "kPRV",  "kNXT",  "kIC",  "kDC",  "kf1",  "kf2",   "kf3",   "kf4",
    "kf5",   "kf6",   "kf7",   "kf8",   "kf9",   "kf10", "kf11", "kf12", "kent",  "kcbt",  "kbs",
};

}  // namespace

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for a capability that is absent and -1 for a name that is no string
  // capability; both count as having none.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  std::string bytes;
  for (const char* at = value; *at != 0; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      // Stops on the '>' and leaves it to the outer loop's step to pass it: "ab$<5>c" comes out as
      // "abc".
      while (*at != 0 && *at != '>') {
        ++at;
      }
      // A delay that is never closed ends the string here; going on would step past the
      // terminating zero.
      if (*at == 0) {
        break;
      }
      continue;
    }
    bytes += *at;
  }
  return bytes;
}

std::string WithParameters(const std::string& capability, int first, int second) {
  if (capability.empty()) {
    return {};
  }
  // tiparm returns storage of its own that a later call may overwrite, so the result is copied
  // into a string.
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled != nullptr ? filled : "";
}

TerminalStrings LoadTerminalStrings() {
  TerminalStrings strings;
  strings.move = TerminfoString("cup");
  strings.normal = TerminfoString("sgr0");
  strings.foreground = TerminfoString("setaf");
  strings.background = TerminfoString("setab");
  strings.reverse = TerminfoString("rev");
  strings.underline = TerminfoString("smul");
  strings.clear = TerminfoString("clear");
  strings.hide_cursor = TerminfoString("civis");
  strings.show_cursor = TerminfoString("cnorm");
  strings.enter = TerminfoString("smcup");
  strings.leave = TerminfoString("rmcup");
  strings.keypad_on = TerminfoString("smkx");
  strings.keypad_off = TerminfoString("rmkx");
  // tigetflag gives 0 for an absent flag and -1 for a name that is no flag, so the comparisons
  // treat both as not set.
  strings.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  return strings;
}

std::vector<KeyString> LoadKeyStrings() {
  std::vector<KeyString> keys;
  for (const std::string_view capability : kKeyCapabilities) {
    std::string bytes = TerminfoString(std::string(capability).c_str());
    // A single byte, such as 0x7f for backspace, is not a sequence and is left out.
    if (bytes.size() >= 2 && bytes[0] == '\x1b') {
      keys.push_back({std::move(bytes), capability});
    }
  }
  return keys;
}

}  // namespace eir
