#pragma once
// Draws an SVG document through librsvg into premultiplied ARGB pixels.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillet {

// width x height pixels, rows packed, 32-bit native-endian premultiplied ARGB on a
// transparent ground; the document is fitted to that rectangle. Nothing when librsvg
// cannot read or draw it.
std::optional<std::vector<std::uint32_t>> SvgToPixels(std::string_view svg, int width, int height);

}  // namespace quillet
