#pragma once
// The code page 866 characters that the screens draw by number, each with
// one name.

#include <cstdint>

namespace eir::glyph {

inline constexpr std::uint8_t kDiamond = 4;        // ♦
inline constexpr std::uint8_t kPointerRight = 16;  // ►
inline constexpr std::uint8_t kPointerLeft = 17;   // ◄
inline constexpr std::uint8_t kArrowUp = 24;       // ↑
inline constexpr std::uint8_t kArrowDown = 25;     // ↓
inline constexpr std::uint8_t kArrowRight = 26;    // →
inline constexpr std::uint8_t kArrowLeft = 27;     // ←
inline constexpr std::uint8_t kBlank = 32;

// The shades, darker towards the inside of every panel.
inline constexpr std::uint8_t kLightShade = 176;   // ░
inline constexpr std::uint8_t kMediumShade = 177;  // ▒
inline constexpr std::uint8_t kDarkShade = 178;    // ▓

// The board frame: double outer line, single inner lines.
inline constexpr std::uint8_t kLightVertical = 179;               // │
inline constexpr std::uint8_t kDoubleVerticalSingleLeft = 182;    // ╢
inline constexpr std::uint8_t kDoubleVertical = 186;              // ║
inline constexpr std::uint8_t kDoubleTopRight = 187;              // ╗
inline constexpr std::uint8_t kDoubleBottomRight = 188;           // ╝
inline constexpr std::uint8_t kLightHorizontal = 196;             // ─
inline constexpr std::uint8_t kLightCross = 197;                  // ┼
inline constexpr std::uint8_t kDoubleVerticalSingleRight = 199;   // ╟
inline constexpr std::uint8_t kDoubleBottomLeft = 200;            // ╚
inline constexpr std::uint8_t kDoubleTopLeft = 201;               // ╔
inline constexpr std::uint8_t kDoubleHorizontal = 205;            // ═
inline constexpr std::uint8_t kDoubleHorizontalSingleUp = 207;    // ╧
inline constexpr std::uint8_t kDoubleHorizontalSingleDown = 209;  // ╤

// The background of every screen.
inline constexpr std::uint8_t kDoubleCross = 206;  // ╬

inline constexpr std::uint8_t kFullBlock = 219;  // █
inline constexpr std::uint8_t kSquare = 254;     // ■

}  // namespace eir::glyph
