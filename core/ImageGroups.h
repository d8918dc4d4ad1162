#pragma once
// The two ways the list and the statistics count images: by kind group and by the
// standard square sizes.

#include <cstdint>

#include "core/ImageProbe.h"

namespace quillet {

enum SizeClass : std::uint8_t {
    scOther = 0, scUnknown = 1, sc16 = 2, sc24 = 3, sc32 = 4, sc48 = 5, sc64 = 6, sc128 = 7, sc256 = 8,
};
inline constexpr int SizeClassCount = 9;

// The group of a kind's row in table (only the low seven bits of kind count); igNone for
// ikNone, cursors and kinds outside the table.
ImageGroup KindToGroup(std::uint8_t kind, KindTable table = ImageKindTable());
SizeClass SizeToClass(const ImageSize &size);

}  // namespace quillet
