#pragma once
// The menus' check mark as a pixel pattern: rows of "0" and "1" separated by "-".

#include <array>
#include <string_view>

namespace quillet {

inline constexpr int CheckMarkSize = 12;

inline constexpr std::string_view CheckMarkPattern =
    "000000000000-000000000000-000000000000-000000001000-000000011000-001000111000-"
    "001101110000-001111100000-000111000000-000010000000-000000000000-000000000000";

// [y][x] true where the pixel is black. Read from the first character with x = y = 0:
// "-" starts the next row, "1" sets (x, y) and moves on, anything else only moves on.
// Pixels beyond the 12 x 12 grid are dropped.
using CheckMarkPixels = std::array<std::array<bool, CheckMarkSize>, CheckMarkSize>;
CheckMarkPixels ParseCheckMark(std::string_view pattern = CheckMarkPattern);

}  // namespace quillet
