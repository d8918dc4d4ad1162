/*
 * Finds one image in the bytes of a .cur or .ico file and decodes it. ReadCursorImageEntry checks
 * the 6-byte header and the whole 16-byte-per-entry directory, then keeps the entry whose width is
 * nearest the preferred side. DecodeCursorImage slices that entry's bytes and does one of two
 * things: for a PNG stream it reads only the sizes and passes the stream through, and for an
 * uncompressed DIB it expands the pixels into top-down ARGB. Each raw pointer read is preceded by
 * a Fits check or a checked reader covering its range.
 */
#include "core/cursor/CursorImage.h"

#include <cstdlib>

#include "core/cursor/ByteReader.h"

namespace quillet {

using namespace cursor_detail;

namespace {

constexpr qint64 DirectoryHeaderSize = 6;
constexpr qint64 DirectoryEntrySize = 16;
constexpr qint64 InfoHeaderMinSize = 40;  // BITMAPINFOHEADER
constexpr quint32 CompressionNone = 0;

bool IsPngStream(QByteArrayView data)
{
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    return data.size() >= 8 && data.first(8) == QByteArrayView(Signature, 8);
}

// Unchecked read: the caller must make sure that offset + 4 lies within data, as the 24-byte check
// in DecodeCursorImage does.
quint32 BigEndianU32(QByteArrayView data, qint64 offset)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data() + offset);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// Colour depth of an entry's image, from its own header (the directory's field holds
// the hotspot in cursor files). 0 when unreadable.
int ImageBits(QByteArrayView image)
{
    // A PNG stream counts as 32 bits, so it wins a width tie over any DIB of lower depth; an
    // unreadable header gives 0, which loses every tie.
    if (IsPngStream(image))
        return 32;
    quint32 bits = 0;
    return ReadU16(image, 14, bits) ? int(bits) : 0;
}

}  // namespace

bool ReadCursorImageEntry(QByteArrayView file, CursorImageEntry &entry, int preferredSide)
{
    quint32 reserved = 0, type = 0, count = 0;
    // Type 1 is an icon and type 2 a cursor; the reserved field must be zero and there must be at
    // least one entry.
    if (!ReadU16(file, 0, reserved) || !ReadU16(file, 2, type) || !ReadU16(file, 4, count))
        return false;
    if (reserved != 0 || (type != 1 && type != 2) || count == 0)
        return false;
    // Checking the whole directory here is what lets the per-entry reads below, and the direct
    // file[at] indexing, ignore failure; count is at most 65535, so count * 16 cannot overflow.
    if (!Fits(file, DirectoryHeaderSize, qint64(count) * DirectoryEntrySize))
        return false;

    bool found = false;
    int bestDistance = 0, bestBits = 0;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = DirectoryHeaderSize + qint64(i) * DirectoryEntrySize;
        quint32 hotX = 0, hotY = 0, size = 0, offset = 0;
        ReadU16(file, at + 4, hotX);
        ReadU16(file, at + 6, hotY);
        ReadU32(file, at + 8, size);
        ReadU32(file, at + 12, offset);
        // A damaged entry is skipped instead of failing the file; only when every entry is skipped
        // does the call return false.
        if (size == 0 || !Fits(file, offset, size))
            continue;
        CursorImageEntry candidate;
        candidate.Width = uchar(file[at]) ? uchar(file[at]) : 256;  // 0 stands for 256
        candidate.Height = uchar(file[at + 1]) ? uchar(file[at + 1]) : 256;
        candidate.IsCursor = type == 2;
        // The hotspot is clamped into the picture, e.g. hotX 40 in a 32-wide cursor becomes 31.
        if (candidate.IsCursor)
            candidate.Hotspot = QPoint(int(qMin<quint32>(hotX, quint32(candidate.Width - 1))),
                                       int(qMin<quint32>(hotY, quint32(candidate.Height - 1))));
        candidate.Offset = offset;
        candidate.Size = size;
        const int distance = std::abs(candidate.Width - preferredSide);
        const int bits = ImageBits(file.sliced(offset, size));
        // With preferredSide 32 and widths 16, 32 and 48, the 32 wins at distance 0; between 16
        // and 48 (both at distance 16) the deeper one wins, and at equal depth the earlier entry
        // is kept because the test is strict.
        if (!found || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
            entry = candidate;
            bestDistance = distance;
            bestBits = bits;
            found = true;
        }
    }
    return found;
}

CursorImage DecodeCursorImage(QByteArrayView file, int preferredSide)
{
    CursorImageEntry entry;
    if (!ReadCursorImageEntry(file, entry, preferredSide))
        return {};
    // ReadCursorImageEntry only returns an entry whose Offset and Size fit the file, so this slice
    // stays in range.
    const QByteArrayView data = file.sliced(entry.Offset, entry.Size);

    CursorImage image;
    image.Hotspot = entry.Hotspot;

    if (IsPngStream(data)) {
        // Sizes from the PNG header; decoding the stream is the GUI layer's business.
        if (data.size() < 24 || data.sliced(12, 4) != QByteArrayView("IHDR"))
            return {};
        const quint32 width = BigEndianU32(data, 16), height = BigEndianU32(data, 20);
        if (width == 0 || height == 0 || width > MaxCursorImageSide || height > MaxCursorImageSide)
            return {};
        image.Width = int(width);
        image.Height = int(height);
        image.Png = data.toByteArray();
        return image;
    }

    quint32 headerSize = 0, bits = 0, compression = 0, coloursUsed = 0;
    qint32 width = 0, doubledHeight = 0;
    if (!ReadU32(data, 0, headerSize) || !ReadI32(data, 4, width) || !ReadI32(data, 8, doubledHeight)
        || !ReadU16(data, 14, bits) || !ReadU32(data, 16, compression) || !ReadU32(data, 32, coloursUsed))
        return {};
    // The height counts the colour rows and the mask rows together; icons are bottom-up.
    const qint32 height = doubledHeight / 2;
    // A negative stored height gives height <= 0 and is refused, and an odd one rounds down, e.g.
    // 65 gives 32.
    if (headerSize < InfoHeaderMinSize || headerSize > quint32(data.size()) || width <= 0
        || width > MaxCursorImageSide || height <= 0 || height > MaxCursorImageSide
        || compression != CompressionNone)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return {};

    // A 4-bit image with coloursUsed 0 has 16 palette entries (64 bytes); 24- and 32-bit images
    // have no palette.
    const qint64 paletteCount = bits <= 8 ? (coloursUsed ? qint64(coloursUsed) : qint64(1) << bits) : 0;
    // Refusing more entries than an index can address also keeps paletteCount * 4 small.
    if (paletteCount > (qint64(1) << bits) && bits <= 8)
        return {};
    const qint64 paletteAt = headerSize;
    // Rows are padded to 4 bytes: width 20 at 24 bits gives (480 + 31) / 32 * 4 = 60 bytes, and
    // the 1-bit mask of width 20 gives 4.
    const qint64 colourStride = (qint64(width) * bits + 31) / 32 * 4;
    const qint64 maskStride = (qint64(width) + 31) / 32 * 4;
    const qint64 colourAt = paletteAt + paletteCount * 4;
    const qint64 maskAt = colourAt + colourStride * height;
    // Since this range ends inside data and starts after the palette, the palette read by
    // paletteColour lies inside as well.
    if (!Fits(data, colourAt, colourStride * height))
        return {};
    // Some writers leave the mask out of 32-bit images; then alpha alone decides.
    const bool hasMask = Fits(data, maskAt, maskStride * height);

    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    // The palette stores blue, green, red, reserved; an index past a short palette reads as opaque
    // black.
    auto paletteColour = [&](qint64 index) -> quint32 {
        if (index >= paletteCount)
            return 0xff000000;
        const uchar *p = bytes + paletteAt + index * 4;
        return 0xff000000 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
    };
    // The most significant bit of each mask byte is the leftmost pixel; without a mask, every
    // pixel counts as unmasked.
    auto maskBit = [&](int x, int fileRow) -> bool {
        if (!hasMask)
            return false;
        return bytes[maskAt + fileRow * maskStride + x / 8] & (0x80 >> (x % 8));
    };

    image.Width = width;
    image.Height = height;
    image.Argb.resize(qsizetype(width) * height);
    bool anyAlpha = false;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const uchar *row = bytes + colourAt + fileRow * colourStride;
        // File rows are bottom-up, so file row 0 fills output row height - 1.
        quint32 *out = image.Argb.data() + qsizetype(height - 1 - fileRow) * width;
        for (int x = 0; x < width; ++x) {
            quint32 colour = 0;
            switch (bits) {
            // In 1-bit rows bit 7 is the first pixel, and in 4-bit rows the high nibble comes
            // first.
            case 1: colour = paletteColour((row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: colour = paletteColour((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0f); break;
            case 8: colour = paletteColour(row[x]); break;
            case 24: colour = 0xff000000 | quint32(row[3 * x + 2]) << 16 | quint32(row[3 * x + 1]) << 8 | row[3 * x]; break;
            case 32:
                colour = quint32(row[4 * x + 3]) << 24 | quint32(row[4 * x + 2]) << 16 | quint32(row[4 * x + 1]) << 8
                         | row[4 * x];
                anyAlpha = anyAlpha || (colour >> 24) != 0;
                break;
            }
            out[x] = colour;
        }
    }
    // Alpha is used as stored only when some pixel has a non-zero alpha; a 32-bit image whose
    // alpha is all zero goes through the mask pass like the lower depths.
    if (bits == 32 && anyAlpha)
        return image;

    // No alpha channel: the AND mask marks the transparent pixels. Where the mask is set
    // over a non-black colour the screen would be inverted, which a picture cannot do;
    // black keeps such pixels visible on light backgrounds.
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        quint32 *out = image.Argb.data() + qsizetype(height - 1 - fileRow) * width;
        for (int x = 0; x < width; ++x) {
            const quint32 rgb = out[x] & 0x00ffffff;
            if (!maskBit(x, fileRow))
                out[x] = 0xff000000 | rgb;
            else
                out[x] = rgb ? 0xff000000 : 0;
        }
    }
    return image;
}

}  // namespace quillet
