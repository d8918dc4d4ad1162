#pragma once
// Decodes the raster and vector kinds beyond the eight for the helper: WebP and TIFF by
// Qt's image plugins, AVIF and HEIC/HEIF by libheif, JPEG XL by libjxl, SVG by librsvg.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillet {

// width x height pixels of premultiplied ARGB (native byte order), the picture scaled to
// them when it decodes at another size; none when the kind is unknown or the decoder
// refuses the data. kind: "webp", "tiff", "heif", "jxl" or "svg".
// Whether PictureToPixels has a decoder for kind.
bool IsPictureKind(std::string_view kind);

std::optional<std::vector<std::uint32_t>> PictureToPixels(std::string_view kind, std::string_view data, int width,
                                                          int height);

}  // namespace quillet
