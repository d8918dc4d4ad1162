#pragma once
// The size a header reader finds: what the probe hands back and every reader fills.

#include <cstdint>

namespace quillet {

// Width and height in pixels; 0 in either means "not known". Unreadable says that the
// file exists and has a supported extension but could not be opened or read.
struct ImageSize {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    bool Unreadable = false;

    bool operator==(const ImageSize &) const = default;
};

}  // namespace quillet
