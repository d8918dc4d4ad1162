/*
 * Lightens and darkens 0xRRGGBB colours one channel at a time, in integer arithmetic only.
 */
#include "core/menus/MenuColors.h"

#include <algorithm>

namespace quillet {

namespace {

std::uint32_t Channel(std::uint32_t rgb, int shift) { return (rgb >> shift) & 0xFFu; }

// round((c * 100 + (255 - c) * percent) / 100), exact in integers, halves to even.
std::uint32_t LightenChannel(std::uint32_t c, int percent)
{
    // Example: c = 128 and percent = 50 give 12800 + 6350 = 19150, so value 191 and rest 50. 191
    // is odd, so it rounds to 192.
    const std::uint32_t scaled = c * 100 + (255 - c) * std::uint32_t(percent);
    std::uint32_t value = scaled / 100;
    const std::uint32_t rest = scaled % 100;
    if (rest > 50 || (rest == 50 && (value & 1u)))
        ++value;
    return value;
}

}  // namespace

std::uint32_t LightenColor(std::uint32_t rgb, int percent)
{
    // Clamping keeps percent within 0..100, so every channel stays within 0..255.
    percent = std::clamp(percent, 0, 100);
    return LightenChannel(Channel(rgb, 16), percent) << 16 | LightenChannel(Channel(rgb, 8), percent) << 8
         | LightenChannel(Channel(rgb, 0), percent);
}

std::uint32_t DarkenColor(std::uint32_t rgb, int amount)
{
    // The int cast lets c - amount go below zero before max clips it to 0.
    const auto darken = [amount](std::uint32_t c) { return std::uint32_t(std::max(0, int(c) - amount)); };
    return darken(Channel(rgb, 16)) << 16 | darken(Channel(rgb, 8)) << 8 | darken(Channel(rgb, 0));
}

}  // namespace quillet
