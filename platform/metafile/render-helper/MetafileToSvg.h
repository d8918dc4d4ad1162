#pragma once
// Converts a metafile held in memory to SVG through the metafile libraries. Runs inside
// the render helper only: the libraries read untrusted files and are kept out of the
// program's own process.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

enum class MetafileFormat { Emf, Wmf };

// The SVG of the picture, scaled to width x height pixels; nothing when the library
// refuses the data.
std::optional<std::string> MetafileToSvg(std::string_view data, MetafileFormat format, int width, int height);

}  // namespace quillet
