#pragma once
// Tints and shades of the menu painters, on plain 0xRRGGBB values so that they can be
// worked out (and tested) without a display.

#include <cstdint>

namespace quillet {

// Each channel c becomes round(c + (255 - c) * percent / 100), halves rounded to even;
// percent is clamped to 0..100. Any alpha byte of rgb is dropped.
std::uint32_t LightenColor(std::uint32_t rgb, int percent);

// Each channel c becomes max(0, c - amount).
std::uint32_t DarkenColor(std::uint32_t rgb, int amount);

}  // namespace quillet
