// TIFF and BigTIFF: ImageWidth (256) and ImageLength (257) of the first image file
// directory, in either byte order.
#include <cstring>

#include "core/probe/ModernProbe.h"

namespace quillet::probe {

namespace {

// Directories list their tags in ascending order, so the two wanted come first; a bound
// keeps a hostile entry count from costing more than one small read.
constexpr std::uint64_t MaxEntries = 512;

enum : std::uint16_t { TagImageWidth = 256, TagImageLength = 257 };
enum : std::uint16_t { TypeShort = 3, TypeLong = 4, TypeLong8 = 16 };

struct ByteOrder {
    bool big;
    std::uint16_t U16(const unsigned char *p) const { return big ? Be16(p) : Le16(p); }
    std::uint32_t U32(const unsigned char *p) const { return big ? Be32(p) : Le32(p); }
    std::uint64_t U64(const unsigned char *p) const { return big ? Be64(p) : Le64(p); }
};

}  // namespace

ImageSize ReadTiffSize(Bytes head, const ReadAtFunction &readAt)
{
    if (head.size() < 8)
        return {};
    ByteOrder order{};
    if (std::memcmp(head.data(), "MM", 2) == 0)
        order.big = true;
    else if (std::memcmp(head.data(), "II", 2) != 0)
        return {};

    const std::uint16_t magic = order.U16(head.data() + 2);
    const bool bigTiff = magic == 43;
    std::uint64_t directory = 0;
    if (magic == 42) {
        directory = order.U32(head.data() + 4);
    } else if (bigTiff) {
        // Offset size 8, a reserved 0, then the 8-byte offset of the first directory.
        if (head.size() < 16 || order.U16(head.data() + 4) != 8 || order.U16(head.data() + 6) != 0)
            return {};
        directory = order.U64(head.data() + 8);
    } else {
        return {};
    }

    const size_t countSize = bigTiff ? 8 : 2, entrySize = bigTiff ? 20 : 12, valueAt = bigTiff ? 12 : 8;
    if (directory > LargestFileOffset - countSize - MaxEntries * entrySize)
        return {};
    FileView file(head, readAt);
    const Bytes countBytes = file.At(directory, countSize);
    if (countBytes.size() < countSize)
        return {};
    const std::uint64_t count = std::min(bigTiff ? order.U64(countBytes.data()) : order.U16(countBytes.data()), MaxEntries);
    const Bytes entries = file.At(directory + countSize, size_t(count * entrySize));

    ImageSize size;
    for (size_t pos = 0; pos + entrySize <= entries.size(); pos += entrySize) {
        const unsigned char *e = entries.data() + pos;
        const std::uint16_t tag = order.U16(e);
        if (tag != TagImageWidth && tag != TagImageLength)
            continue;
        const std::uint16_t type = order.U16(e + 2);
        const std::uint64_t values = bigTiff ? order.U64(e + 4) : order.U32(e + 4);
        std::uint64_t value = 0;
        if (values == 0)
            continue;
        if (type == TypeShort)
            value = order.U16(e + valueAt);
        else if (type == TypeLong)
            value = order.U32(e + valueAt);
        else if (type == TypeLong8 && bigTiff)
            value = order.U64(e + valueAt);
        if (value > 0xFFFFFFFFu)
            value = 0;
        (tag == TagImageWidth ? size.Width : size.Height) = std::uint32_t(value);
    }
    if (size.Width == 0 || size.Height == 0)
        return {};
    return size;
}

}  // namespace quillet::probe
