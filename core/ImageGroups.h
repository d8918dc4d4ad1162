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
    // With the "More kinds" option: one group each, ".heic" and ".heif" together, as
    // ".tif" and ".tiff".
    igWebp = 9, igAvif = 10, igHeic = 11, igJxl = 12, igTiff = 13, igSvg = 14,
};
inline constexpr int ImageGroupCount = 15;
// The none group and the eight groups the program always shows.
inline constexpr int EightGroupCount = 9;

// How many groups (the none group included) are shown with the "More kinds" option on
// or off: loops over the shown groups run from 1 to this.
constexpr int ShownGroupCount(bool moreKinds) { return moreKinds ? ImageGroupCount : EightGroupCount; }

// Upper-case names of the groups (entry 0 is the "none" group).
inline constexpr std::array<std::string_view, ImageGroupCount> ImageGroupNames = {
    "", "ICO", "BMP", "GIF", "JPG", "JPEG", "PNG", "EMF", "WMF", "WEBP", "AVIF", "HEIC", "JXL", "TIFF", "SVG"};

enum SizeClass : std::uint8_t {
    scOther = 0, scUnknown = 1, sc16 = 2, sc24 = 3, sc32 = 4, sc48 = 5, sc64 = 6, sc128 = 7, sc256 = 8,
};
inline constexpr int SizeClassCount = 9;

ImageGroup KindToGroup(std::uint8_t kind);
SizeClass SizeToClass(const ImageSize &size);

}  // namespace quillet
