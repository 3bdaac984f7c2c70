#pragma once
// The 40 x 25 colour text screen as plain data: what the console model
// writes and what a front end shows.

#include <array>
#include <cstdint>

namespace eir {

inline constexpr int kScreenColumns = 40;
inline constexpr int kScreenRows = 25;
// Rows 1..24 scroll; row 25 never does.
inline constexpr int kWindowRows = 24;

// The text mode's attribute byte: foreground in bits 0-3, background in
// bits 4-6, blink in bit 7.
struct Attribute {
  std::uint8_t value = 0x07;

  static constexpr Attribute Of(int foreground, int background) {
    const int blink = (foreground & 16) != 0 ? 0x80 : 0;
    return Attribute{
        static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (foreground & 15))};
  }
  constexpr int foreground() const { return value & 15; }
  constexpr int background() const { return (value >> 4) & 7; }
  constexpr bool blinking() const { return (value & 0x80) != 0; }
  constexpr bool operator==(const Attribute&) const = default;
};

struct Cell {
  std::uint8_t code = 32;
  Attribute attribute;
  constexpr bool operator==(const Cell&) const = default;
};

struct Cursor {
  int row = 1;
  int column = 1;  // may be 41, just past the right edge, until the next output
  bool visible = false;
  int start_line = 6;
  int stop_line = 7;
  constexpr bool operator==(const Cursor&) const = default;
};

class Screen {
 public:
  Cell& at(int row, int column) { return cells_[Index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[Index(row, column)]; }
  bool operator==(const Screen&) const = default;

  Cursor cursor;

 private:
  static constexpr std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  std::array<Cell, static_cast<std::size_t>(kScreenColumns* kScreenRows)> cells_{};
};

}  // namespace eir
