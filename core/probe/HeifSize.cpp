// AVIF and HEIC/HEIF: the top-level "meta" box names the primary item ("pitm"); its
// properties ("ipco", associated by "ipma") hold its size ("ispe") and, when the viewer
// is to turn it by 90 or 270 degrees, a rotation ("irot") that swaps width and height.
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

    ImageSize size;
    unsigned rotation = 0;
    std::uint32_t index = 0;
    ForEachBox(ipco, MaxChildBoxes, [&](const BoxHeader &box, Bytes content) {
        ++index;
        bool associated = false;
        for (std::uint32_t i : indexes)
            associated = associated || i == index;
        if (!associated)
            return true;
        if (box.Type == BoxType("ispe") && content.size() >= 12 && size.Width == 0) {
            size.Width = Be32(content.data() + 4);
            size.Height = Be32(content.data() + 8);
        } else if (box.Type == BoxType("irot") && content.size() >= 1) {
            rotation = content[0] & 3;  // quarter turns, anticlockwise
        }
        return true;
    });
    if (size.Width == 0 || size.Height == 0)
        return {};
    if (rotation == 1 || rotation == 3)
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
