#pragma once
// The keys as the text-mode keyboard gives them to `ReadKey`: one
// character for an ordinary key, code 0 and then the scan code for an
// extended key.

#include <optional>
#include <string>
#include <string_view>

namespace eir {

// Scan codes of the extended keys.
namespace scan {
inline constexpr char kUp = 72;     // 'H'
inline constexpr char kDown = 80;   // 'P'
inline constexpr char kLeft = 75;   // 'K'
inline constexpr char kRight = 77;  // 'M'
inline constexpr char kHome = 71;
inline constexpr char kEnd = 79;
inline constexpr char kPageUp = 73;
inline constexpr char kPageDown = 81;
inline constexpr char kInsert = 82;
inline constexpr char kDelete = 83;
inline constexpr char kF1 = 59;  // F2..F10 follow it
inline constexpr char kF11 = static_cast<char>(133);
inline constexpr char kF12 = static_cast<char>(134);

// The scan code that Alt gives with a letter or digit key: the code of the
// key's place on the keyboard (Alt+Q 16 ... Alt+M 50, Alt+1 120 ... Alt+0
// 129), whatever the case of the letter; nothing for any other character.
constexpr std::optional<char> AltScanCode(char key) {
  struct Row {
    std::string_view keys;
    int first_code;
  };
  constexpr Row kRows[] = {
      {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890", 120}};
  const char lower = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
  for (const Row& row : kRows) {
    const std::size_t at = row.keys.find(lower);
    if (at != std::string_view::npos) {
      return static_cast<char>(row.first_code + static_cast<int>(at));
    }
  }
  return std::nullopt;
}
}  // namespace scan

// Key strings as `ReadKey` returns them.
namespace keys {
inline std::string Extended(char scan_code) {
  return std::string{'\0', scan_code};
}
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kUp = Extended(scan::kUp);
inline const std::string kDown = Extended(scan::kDown);
inline const std::string kLeft = Extended(scan::kLeft);
inline const std::string kRight = Extended(scan::kRight);
}  // namespace keys

}  // namespace eir
