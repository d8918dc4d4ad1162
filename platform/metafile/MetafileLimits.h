#pragma once
// Bounds on drawing a metafile, shared by the program and its render helper. The
// libraries that read metafiles take untrusted input, so every size they see or
// produce is capped.

#include <cstdint>

namespace quillet::metafile {

// Larger files are refused unread.
inline constexpr std::int64_t MaxInputBytes = 64 * 1024 * 1024;

// The SVG a library writes for one picture; more is refused.
inline constexpr std::int64_t MaxSvgBytes = 128 * 1024 * 1024;

// The picture drawn: each side and the whole area, in pixels (4 bytes each).
inline constexpr int MaxSide = 16384;
inline constexpr std::int64_t MaxPixels = 64 * 1024 * 1024;

// Wall-clock time the helper gets for one picture before it is killed.
inline constexpr int TimeLimitMs = 5000;

// The helper's own limits: processor seconds and address space.
inline constexpr int HelperCpuSeconds = 10;
inline constexpr std::uint64_t HelperAddressSpace = std::uint64_t(3) * 1024 * 1024 * 1024;

inline bool DrawableSize(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

}  // namespace quillet::metafile
