#pragma once
// The keys as the text-mode keyboard gives them to `ReadKey`: one
// character for an ordinary key, code 0 and then the scan code for an
// extended key.

#include <string>

namespace eir {

// Scan codes of the extended keys.
namespace scan {
inline constexpr char kUp = 72;       // 'H'
inline constexpr char kDown = 80;     // 'P'
inline constexpr char kLeft = 75;     // 'K'
inline constexpr char kRight = 77;    // 'M'
inline constexpr char kBackTab = 15;  // Shift+Tab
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
inline const std::string kBackTab = Extended(scan::kBackTab);
inline const std::string kUp = Extended(scan::kUp);
inline const std::string kDown = Extended(scan::kDown);
inline const std::string kLeft = Extended(scan::kLeft);
inline const std::string kRight = Extended(scan::kRight);
}  // namespace keys

}  // namespace eir
