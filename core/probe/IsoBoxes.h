#pragma once
// Boxes of the ISO base media file format (HEIF, AVIF, the JPEG XL container): a 32-bit
// big-endian size and a four-letter type; size 1 puts a 64-bit size after the type, size
// 0 runs to the end of the enclosing box (or of the file).

#include <cstdint>
#include <limits>

#include "core/probe/ProbeBytes.h"

namespace quillet::probe {

constexpr std::uint32_t BoxType(const char (&name)[5])
{
    return std::uint32_t((unsigned char)name[0]) << 24 | std::uint32_t((unsigned char)name[1]) << 16 |
           std::uint32_t((unsigned char)name[2]) << 8 | std::uint32_t((unsigned char)name[3]);
}

// The end of a box that runs to the end of a file whose length is not known.
inline constexpr std::uint64_t UnknownEnd = std::numeric_limits<std::uint64_t>::max();

struct BoxHeader {
    std::uint32_t Type = 0;
    std::uint64_t ContentStart = 0;  // offsets in the same space as the box's start
    std::uint64_t End = 0;
};

// The header of the box at start, from h (its first bytes, 8 to 16 of them), checked to
// lie within the enclosing box, which ends at limit.
inline bool ReadBoxHeader(Bytes h, std::uint64_t start, std::uint64_t limit, BoxHeader &box)
{
    if (h.size() < 8 || start > limit || limit - start < 8)
        return false;
    std::uint64_t size = Be32(h.data());
    std::uint64_t headerLength = 8;
    if (size == 1) {
        if (h.size() < 16 || limit - start < 16)
            return false;
        size = Be64(h.data() + 8);
        headerLength = 16;
    } else if (size == 0) {
        size = limit - start;
    }
    if (size < headerLength || size > limit - start)
        return false;
    box.Type = Be32(h.data() + 4);
    box.ContentStart = start + headerLength;
    box.End = start + size;
    return true;
}

// Calls visit(header, content) for each box inside data (the content of one box held in
// memory), at most maxBoxes of them; stops at the first header that does not fit, or
// when visit returns false.
template <typename Visit>
void ForEachBox(Bytes data, int maxBoxes, Visit visit)
{
    std::uint64_t pos = 0;
    for (int i = 0; i < maxBoxes && pos < data.size(); ++i) {
        BoxHeader box;
        const Bytes h = data.subspan(size_t(pos), std::min<std::uint64_t>(16, data.size() - pos));
        if (!ReadBoxHeader(h, pos, data.size(), box))
            return;
        if (!visit(box, data.subspan(size_t(box.ContentStart), size_t(box.End - box.ContentStart))))
            return;
        pos = box.End;
    }
}

}  // namespace quillet::probe
