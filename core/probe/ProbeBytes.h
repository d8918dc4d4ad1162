#pragma once
// The one set of byte-order reads and range checks for everything that takes a file's
// bytes apart (the header readers, the cursor reader), and the file view the header
// readers read through: the prefix already in memory, and a bounded read at an offset for
// what lies past it. Header-only, so that any module may use it without a link.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace quillet::probe {

using Bytes = std::span<const unsigned char>;

// Reads up to len bytes at offset into buf and returns how many came (fewer at the end of
// the file, 0 on a failure). The callers ask for small, bounded lengths only.
using ReadAtFunction = std::function<size_t(std::uint64_t offset, void *buf, size_t len)>;

// No file reaches past this offset (off_t is signed 64-bit).
inline constexpr std::uint64_t LargestFileOffset = std::uint64_t(std::numeric_limits<std::int64_t>::max());

inline bool Fits(Bytes data, std::uint64_t offset, std::uint64_t length)
{
    return offset <= data.size() && length <= data.size() - offset;
}

inline std::uint16_t Be16(const unsigned char *p) { return std::uint16_t(p[0] << 8 | p[1]); }
inline std::uint32_t Be32(const unsigned char *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
inline std::uint64_t Be64(const unsigned char *p) { return std::uint64_t(Be32(p)) << 32 | Be32(p + 4); }
inline std::uint16_t Le16(const unsigned char *p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t Le24(const unsigned char *p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16; }
inline std::uint32_t Le32(const unsigned char *p) { return Le24(p) | std::uint32_t(p[3]) << 24; }
inline std::uint64_t Le64(const unsigned char *p) { return Le32(p) | std::uint64_t(Le32(p + 4)) << 32; }

// A file seen through its prefix and a read callback: ranges inside the prefix cost
// nothing, the rest is read into a buffer of this view.
class FileView {
public:
    FileView(Bytes head, const ReadAtFunction &readAt) : head_(head), readAt_(readAt) {}

    // Up to len bytes at offset, fewer at the end of the file. Valid until the next call.
    Bytes At(std::uint64_t offset, size_t len)
    {
        if (Fits(head_, offset, len) || !readAt_)
            return offset < head_.size() ? head_.subspan(size_t(offset), std::min<std::uint64_t>(len, head_.size() - offset))
                                         : Bytes();
        buffer_.resize(len);
        size_t got = std::min(readAt_(offset, buffer_.data(), len), len);
        return Bytes(buffer_.data(), got);
    }

private:
    Bytes head_;
    const ReadAtFunction &readAt_;
    std::vector<unsigned char> buffer_;
};

}  // namespace quillet::probe
