// JPEG XL: the codestream's size header, bit-packed right after its FF 0A signature,
// either at the start of the file or inside the container's "jxlc" box or first "jxlp"
// part, and the orientation that starts the image metadata behind it.
#include <cstring>
#include <utility>

#include "core/probe/IsoBoxes.h"
#include "core/probe/ModernProbe.h"

namespace quillet::probe {

namespace {

constexpr int MaxTopBoxes = 64;
// The size header takes at most 68 bits after the signature, the orientation 5 more.
constexpr size_t CodestreamStart = 16;

// Bits from least to most significant within each byte, as the codestream packs them.
class BitReader {
public:
    explicit BitReader(Bytes data) : data_(data) {}
    bool Ok() const { return ok_; }

    std::uint32_t Read(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit_) {
            if (bit_ / 8 >= data_.size()) {
                ok_ = false;
                return 0;
            }
            value |= std::uint32_t((data_[bit_ / 8] >> (bit_ % 8)) & 1) << i;
        }
        return value;
    }

    // A dimension: two selector bits choose 9, 13, 18 or 30 bits holding it minus one.
    std::uint32_t ReadDimension()
    {
        static constexpr int widths[4] = {9, 13, 18, 30};
        return Read(widths[Read(2)]) + 1;
    }

private:
    Bytes data_;
    size_t bit_ = 0;
    bool ok_ = true;
};

ImageSize SizeFromCodestream(Bytes cs)
{
    if (cs.size() < 2 || cs[0] != 0xFF || cs[1] != 0x0A)
        return {};
    BitReader bits(cs.subspan(2));
    const bool small = bits.Read(1);
    const std::uint64_t height = small ? (bits.Read(5) + 1) * 8 : bits.ReadDimension();
    const std::uint32_t ratio = bits.Read(3);
    std::uint64_t width = 0;
    if (ratio == 0) {
        width = small ? (bits.Read(5) + 1) * 8 : bits.ReadDimension();
    } else {
        // The fixed aspect ratios, width over height.
        static constexpr std::uint64_t ratios[8][2] = {{0, 1}, {1, 1}, {12, 10}, {4, 3}, {3, 2}, {16, 9}, {5, 4}, {2, 1}};
        width = height * ratios[ratio][0] / ratios[ratio][1];
    }
    if (!bits.Ok() || width == 0 || width > 0xFFFFFFFFu)
        return {};
    ImageSize size{std::uint32_t(width), std::uint32_t(height)};
    // The image metadata follows: unless all its fields take their defaults, its extra
    // fields begin with the orientation (1 to 8, as in Exif). Decoders show 5 to 8
    // turned by a quarter, so width and height trade places.
    const bool allDefault = bits.Read(1);
    if (!allDefault && bits.Read(1) && bits.Read(3) + 1 >= 5)
        std::swap(size.Width, size.Height);
    return bits.Ok() ? size : ImageSize{};
}

}  // namespace

ImageSize ReadJxlSize(Bytes head, const ReadAtFunction &readAt)
{
    static const unsigned char signatureBox[12] = {0, 0, 0, 12, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0x0A)
        return SizeFromCodestream(head);
    if (head.size() < sizeof signatureBox || std::memcmp(head.data(), signatureBox, sizeof signatureBox) != 0)
        return {};
    FileView file(head, readAt);
    std::uint64_t pos = sizeof signatureBox;
    for (int i = 0; i < MaxTopBoxes; ++i) {
        BoxHeader box;
        if (!ReadBoxHeader(file.At(pos, 16), pos, UnknownEnd, box))
            return {};
        std::uint64_t start = box.ContentStart;
        if (box.Type == BoxType("jxlp"))
            start += 4;  // the part's index comes first
        if (box.Type == BoxType("jxlc") || box.Type == BoxType("jxlp")) {
            if (start > box.End)
                return {};
            return SizeFromCodestream(file.At(start, size_t(std::min<std::uint64_t>(CodestreamStart, box.End - start))));
        }
        if (box.End == UnknownEnd)
            return {};
        pos = box.End;
    }
    return {};
}

}  // namespace quillet::probe
