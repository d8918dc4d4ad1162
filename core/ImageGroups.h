#pragma once
// The two ways the list and the statistics count images: by kind group and by the
// standard square sizes.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/ImageProbe.h"

namespace quillet {

// Numbered in the order of the filter box and the statistics, not of ImageKind.
enum ImageGroup : std::uint8_t {
    igNone = 0, igIco = 1, igBmp = 2, igGif = 3, igJpg = 4, igJpeg = 5, igPng = 6, igEmf = 7, igWmf = 8,
};
inline constexpr int ImageGroupCount = 9;

// Upper-case names of the groups 1..8 (entry 0 is the "none" group).
inline constexpr std::array<std::string_view, ImageGroupCount> ImageGroupNames = {
    "", "ICO", "BMP", "GIF", "JPG", "JPEG", "PNG", "EMF", "WMF"};

enum SizeClass : std::uint8_t {
    scOther = 0, scUnknown = 1, sc16 = 2, sc24 = 3, sc32 = 4, sc48 = 5, sc64 = 6, sc128 = 7, sc256 = 8,
};
inline constexpr int SizeClassCount = 9;

ImageGroup KindToGroup(std::uint8_t kind);
SizeClass SizeToClass(const ImageSize &size);

}  // namespace quillet
