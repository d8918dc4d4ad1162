// The two Windows metafiles, sized from their header records at 96 pixels per inch.
#include <cstring>

#include "core/io/RegularFile.h"
#include "core/probe/ClassicProbe.h"

namespace quillet::probe {

namespace {

// Pixels at 96 per inch of a length given in units per inch, rounded half up.
std::uint32_t ScaleTo96Dpi(std::int64_t length, std::int64_t unitsPerInch)
{
    // A non-positive length or unit gives 0, so an inverted rectangle or a zero unit never reaches
    // the division.
    if (length <= 0 || unitsPerInch <= 0)
        return 0;
    // Rounds half up by working in doubled units. Example: 1000 units at 1440 per inch gives
    // (192000 + 1440) / 2880 = 67, where the exact value is 66.67.
    return std::uint32_t((length * 96 * 2 + unitsPerInch) / (2 * unitsPerInch));
}

template <std::size_t Count>
HeaderRead ReadHeaderOf(int fd, ImageSize &size, bool (*read)(Bytes, ImageSize &))
{
    unsigned char h[Count];
    // Asks for Count bytes from the start. A short file gives fewer, and the size reader's own
    // length check then refuses them.
    const ssize_t n = ReadFullyAt(fd, h, Count, 0, ShortRead::IsEnd);
    // A negative count is a failed read, kept apart from a file that simply is not a picture of
    // this kind.
    if (n < 0)
        return HeaderRead::ReadFailed;
    return read(Bytes(h, std::size_t(n)), size) ? HeaderRead::Sized : HeaderRead::NoPicture;
}

}  // namespace

bool ReadEmfSize(Bytes head, ImageSize &size)
{
    // The first record must be of type 1 and carry the signature " EMF" at byte 40.
    if (!Fits(head, 0, EmfHeaderBytes) || Le32(head.data()) != 1 || std::memcmp(head.data() + 40, " EMF", 4) != 0)
        return false;
    const unsigned char *h = head.data();
    // Fields are signed 32-bit little-endian values widened to 64 bits, so a difference such as
    // right minus left cannot overflow.
    auto field = [&](int offset) { return std::int64_t(std::int32_t(Le32(h + offset))); };
    // The frame rectangle (left, top, right, bottom at 24..36) is in hundredths of a millimetre,
    // which is 2540 per inch.
    const std::int64_t frameW = field(32) - field(24), frameH = field(36) - field(28);
    if (frameW > 0 && frameH > 0) {
        size.Width = ScaleTo96Dpi(frameW, 2540);
        size.Height = ScaleTo96Dpi(frameH, 2540);
    } else {
        // The bounds rectangle at 8..20 is inclusive, hence the +1. For example, left 0 and right
        // 99 give a width of 100.
        const std::int64_t boundsW = field(16) - field(8) + 1, boundsH = field(20) - field(12) + 1;
        size.Width = boundsW > 0 ? std::uint32_t(boundsW) : 0;
        size.Height = boundsH > 0 ? std::uint32_t(boundsH) : 0;
    }
    return true;
}

bool ReadWmfSize(Bytes head, ImageSize &size)
{
    if (!Fits(head, 0, WmfHeaderBytes) || Le32(head.data()) != 0x9AC6CDD7u)
        return false;
    const unsigned char *h = head.data();
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the first ten 16-bit words, bytes 0..19, and it must equal the
    // word at byte 20.
    for (int i = 0; i < 10; ++i)
        checksum ^= Le16(h + 2 * i);
    // A zero unit count is refused here, so the header counts as no picture rather than a 0 x 0
    // one.
    const std::uint16_t unitsPerInch = Le16(h + 14);
    if (checksum != Le16(h + 20) || unitsPerInch == 0)
        return false;
    // The bounding box holds signed 16-bit left, top, right and bottom values at 6, 8, 10 and 12.
    auto coord = [&](int offset) { return std::int64_t(std::int16_t(Le16(h + offset))); };
    size.Width = ScaleTo96Dpi(coord(10) - coord(6), unitsPerInch);
    size.Height = ScaleTo96Dpi(coord(12) - coord(8), unitsPerInch);
    return true;
}

HeaderRead ReadEmfHeader(int fd, ImageSize &size) { return ReadHeaderOf<EmfHeaderBytes>(fd, size, ReadEmfSize); }

HeaderRead ReadWmfHeader(int fd, ImageSize &size) { return ReadHeaderOf<WmfHeaderBytes>(fd, size, ReadWmfSize); }

}  // namespace quillet::probe
