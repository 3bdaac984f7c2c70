#pragma once
// A word for sh(1) that stays one word whatever it holds: paths with
// blanks (a checkout in "My Games") and quotes in them.

#include <string>
#include <string_view>

namespace eir::testing {

inline std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace eir::testing
