// AVIF and HEIC/HEIF: the top-level "meta" box names the primary item ("pitm"); its
// properties ("ipco", associated by "ipma") hold its coded size ("ispe"), the clean
// aperture that the picture shows of it ("clap", as encoders write for odd sizes) and,
// when the viewer is to turn it by 90 or 270 degrees, a rotation ("irot") that swaps
// width and height. As decoders do, the aperture is cut before the picture is turned.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/probe/IsoBoxes.h"
#include "core/probe/ModernProbe.h"

namespace quillet::probe {

namespace {

// Real files keep "ftyp", "meta" and "mdat" at the top, and a meta box of a few KiB even
// with a grid of many tiles; these bounds leave ample room.
constexpr int MaxTopBoxes = 64;
constexpr int MaxChildBoxes = 4096;
constexpr size_t MaxMetaBytes = 256 * 1024;

struct Property {
    std::uint32_t Type;
    Bytes Content;
};

// A side of the clean aperture, numerator over denominator (signed 32-bit each) rounded
// to whole pixels, within the coded side; the coded side where the fraction is no size.
std::uint32_t ApertureSide(std::uint32_t numerator, std::uint32_t denominator, std::uint32_t coded)
{
    const auto n = std::int64_t(std::int32_t(numerator)), d = std::int64_t(std::int32_t(denominator));
    if (n <= 0 || d <= 0)
        return coded;
    const std::int64_t side = (n + d / 2) / d;
    return side < 1 ? coded : std::uint32_t(std::min<std::int64_t>(side, coded));
}

// The property indexes (1-based, into "ipco") that one "ipma" box associates with item.
void CollectAssociations(Bytes ipma, std::uint32_t item, std::vector<std::uint32_t> &indexes)
{
    if (ipma.size() < 8)
        return;
    const unsigned version = ipma[0];
    const bool wideIndexes = ipma[3] & 1;
    const std::uint32_t entries = Be32(ipma.data() + 4);
    size_t pos = 8;
    for (std::uint32_t e = 0; e < entries; ++e) {
        std::uint32_t id = 0;
        if (version < 1) {
            if (!Fits(ipma, pos, 3))
                return;
            id = Be16(ipma.data() + pos);
            pos += 2;
        } else {
            if (!Fits(ipma, pos, 5))
                return;
            id = Be32(ipma.data() + pos);
            pos += 4;
        }
        const unsigned count = ipma[pos++];
        const size_t width = wideIndexes ? 2 : 1;
        if (!Fits(ipma, pos, std::uint64_t(count) * width))
            return;
        if (id == item) {
            for (unsigned a = 0; a < count; ++a) {
                const unsigned char *p = ipma.data() + pos + a * width;
                indexes.push_back(wideIndexes ? Be16(p) & 0x7FFF : p[0] & 0x7F);
            }
        }
        pos += count * width;
    }
}

ImageSize SizeFromMeta(Bytes meta)
{
    // A full box: version and flags before the children.
    if (meta.size() < 4)
        return {};
    meta = meta.subspan(4);
    bool havePrimary = false;
    std::uint32_t primary = 0;
    Bytes iprp;
    ForEachBox(meta, MaxChildBoxes, [&](const BoxHeader &box, Bytes content) {
        if (box.Type == BoxType("pitm") && content.size() >= 6) {
            if (content[0] == 0) {
                primary = Be16(content.data() + 4);
                havePrimary = true;
            } else if (content.size() >= 8) {
                primary = Be32(content.data() + 4);
                havePrimary = true;
            }
        } else if (box.Type == BoxType("iprp")) {
            iprp = content;
        }
        return true;
    });
    if (!havePrimary || iprp.empty())
        return {};

    Bytes ipco;
    std::vector<std::uint32_t> indexes;
    ForEachBox(iprp, MaxChildBoxes, [&](const BoxHeader &box, Bytes content) {
        if (box.Type == BoxType("ipco") && ipco.empty())
            ipco = content;
        else if (box.Type == BoxType("ipma"))
            CollectAssociations(content, primary, indexes);
        return true;
    });

    // The properties once, by their index; each association then finds its property at
    // once, so the work grows with the boxes' size, not with their product.
    std::vector<Property> properties;
    ForEachBox(ipco, MaxChildBoxes, [&](const BoxHeader &box, Bytes content) {
        properties.push_back({box.Type, content});
        return true;
    });
    const Property *spatialExtent = nullptr, *cleanAperture = nullptr, *rotation = nullptr;
    for (std::uint32_t index : indexes) {
        if (index == 0 || index > properties.size())
            continue;
        const Property &property = properties[index - 1];
        if (property.Type == BoxType("ispe") && property.Content.size() >= 12 && !spatialExtent)
            spatialExtent = &property;
        else if (property.Type == BoxType("clap") && property.Content.size() >= 32 && !cleanAperture)
            cleanAperture = &property;
        else if (property.Type == BoxType("irot") && property.Content.size() >= 1)
            rotation = &property;
    }
    if (!spatialExtent)
        return {};
    ImageSize size{Be32(spatialExtent->Content.data() + 4), Be32(spatialExtent->Content.data() + 8)};
    if (size.Width == 0 || size.Height == 0)
        return {};
    // The coded picture is cut to its clean aperture first, then turned.
    if (cleanAperture) {
        const unsigned char *c = cleanAperture->Content.data();
        size.Width = ApertureSide(Be32(c), Be32(c + 4), size.Width);
        size.Height = ApertureSide(Be32(c + 8), Be32(c + 12), size.Height);
    }
    const unsigned quarterTurns = rotation ? rotation->Content[0] & 3 : 0;  // anticlockwise
    if (quarterTurns == 1 || quarterTurns == 3)
        std::swap(size.Width, size.Height);
    return size;
}

}  // namespace

ImageSize ReadHeifSize(Bytes head, const ReadAtFunction &readAt)
{
    FileView file(head, readAt);
    std::uint64_t pos = 0;
    for (int i = 0; i < MaxTopBoxes; ++i) {
        BoxHeader box;
        if (!ReadBoxHeader(file.At(pos, 16), pos, UnknownEnd, box))
            return {};
        if (i == 0 && box.Type != BoxType("ftyp"))
            return {};
        if (box.Type == BoxType("meta")) {
            const size_t wanted = size_t(std::min<std::uint64_t>(box.End - box.ContentStart, MaxMetaBytes));
            const Bytes meta = file.At(box.ContentStart, wanted);
            // A meta box that claims more than the file holds is cut short: no size.
            if (meta.size() < wanted && box.End != UnknownEnd)
                return {};
            return SizeFromMeta(meta);
        }
        if (box.End == UnknownEnd)
            return {};
        pos = box.End;
    }
    return {};
}

}  // namespace quillet::probe
