#pragma once
// Headers of the newer picture formats, written byte by byte: the variants that the
// encoders at hand do not write (rotated HEIF items, every JPEG XL size form, the JPEG XL
// container, TIFF with 32- and 64-bit values). Shared by the tests and the fuzz seeds.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace quillet::test {

inline QByteArray Be16Bytes(quint16 v) { QByteArray b(2, '\0'); qToBigEndian(v, b.data()); return b; }
inline QByteArray Be32Bytes(quint32 v) { QByteArray b(4, '\0'); qToBigEndian(v, b.data()); return b; }
inline QByteArray Be64Bytes(quint64 v) { QByteArray b(8, '\0'); qToBigEndian(v, b.data()); return b; }
inline QByteArray Le16Bytes(quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; }
inline QByteArray Le32Bytes(quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; }
inline QByteArray Le64Bytes(quint64 v) { QByteArray b(8, '\0'); qToLittleEndian(v, b.data()); return b; }

// ---- WebP ----------------------------------------------------------------------------

inline QByteArray RiffWebp(const char *chunk, const QByteArray &data)
{
    const QByteArray body = "WEBP" + QByteArray(chunk, 4) + Le32Bytes(quint32(data.size())) + data;
    return "RIFF" + Le32Bytes(quint32(body.size())) + body;
}

// Lossy: key-frame tag, start code, 14-bit sizes with the two scale bits above them.
inline QByteArray WebpLossyBytes(quint16 width, quint16 height, quint16 scaleBits = 0)
{
    return RiffWebp("VP8 ", QByteArray::fromHex("500200") + QByteArray::fromHex("9d012a") +
                                Le16Bytes(quint16(width | scaleBits << 14)) + Le16Bytes(quint16(height | scaleBits << 14)) +
                                QByteArray(8, '\0'));
}

inline QByteArray WebpLosslessBytes(quint32 width, quint32 height)
{
    return RiffWebp("VP8L", "\x2f" + Le32Bytes((width - 1) | (height - 1) << 14) + QByteArray(4, '\0'));
}

inline QByteArray WebpExtendedBytes(quint32 width, quint32 height)
{
    QByteArray data = QByteArray::fromHex("10000000") + Le32Bytes(width - 1).left(3) + Le32Bytes(height - 1).left(3);
    return RiffWebp("VP8X", data);
}

// ---- ISO base media boxes (HEIF, AVIF, JPEG XL container) ----------------------------

inline QByteArray IsoBox(const char *type, const QByteArray &content)
{
    return Be32Bytes(quint32(8 + content.size())) + QByteArray(type, 4) + content;
}
// The same box with its size in the 64-bit field.
inline QByteArray IsoLargeBox(const char *type, const QByteArray &content)
{
    return Be32Bytes(1) + QByteArray(type, 4) + Be64Bytes(quint64(16 + content.size())) + content;
}
inline QByteArray IsoFullBox(const char *type, quint8 version, quint32 flags, const QByteArray &content)
{
    return IsoBox(type, Be32Bytes(quint32(version) << 24 | flags) + content);
}

struct HeifItem {
    quint32 Id;
    quint32 Width;
    quint32 Height;
    int QuarterTurns = -1;  // an "irot" property when 0 to 3
    // A "clap" property (between "ispe" and "irot") when the width's denominator is not 0.
    qint32 CleanWidthN = 0, CleanWidthD = 0, CleanHeightN = 0, CleanHeightD = 1;
};

struct HeifLayout {
    const char *Brand = "heic";
    quint8 PitmVersion = 0;
    quint8 IpmaVersion = 0;
    bool WideIndexes = false;  // ipma flag 1: 15-bit property indexes
    bool LargeMetaSize = false;
    bool MetaRunsToEnd = false;  // meta's size 0, last in the file
    int PaddingBeforeMeta = 0;   // a "free" box of this many content bytes
};

// ftyp, then meta with the primary item, its properties and their associations.
inline QByteArray HeifBytes(const QList<HeifItem> &items, quint32 primary, const HeifLayout &layout = {})
{
    const QByteArray ftyp = IsoBox("ftyp", QByteArray(layout.Brand) + Be32Bytes(0) + "mif1" + layout.Brand);
    QByteArray ipco, ipma;
    quint16 index = 0;
    for (const HeifItem &item : items) {
        QList<quint16> associated;
        ipco += IsoFullBox("ispe", 0, 0, Be32Bytes(item.Width) + Be32Bytes(item.Height));
        associated << ++index;
        if (item.CleanWidthD != 0) {
            ipco += IsoBox("clap", Be32Bytes(quint32(item.CleanWidthN)) + Be32Bytes(quint32(item.CleanWidthD)) +
                                       Be32Bytes(quint32(item.CleanHeightN)) + Be32Bytes(quint32(item.CleanHeightD)) +
                                       Be32Bytes(0) + Be32Bytes(1) + Be32Bytes(0) + Be32Bytes(1));
            associated << ++index;
        }
        if (item.QuarterTurns >= 0) {
            ipco += IsoBox("irot", QByteArray(1, char(item.QuarterTurns)));
            associated << ++index;
        }
        ipma += layout.IpmaVersion ? Be32Bytes(item.Id) : Be16Bytes(quint16(item.Id));
        ipma += char(associated.size());
        for (quint16 a : associated)
            ipma += layout.WideIndexes ? Be16Bytes(quint16(0x8000 | a)) : QByteArray(1, char(0x80 | a));
    }
    const QByteArray iprp = IsoBox("iprp", IsoBox("ipco", ipco) + IsoFullBox("ipma", layout.IpmaVersion, layout.WideIndexes ? 1 : 0,
                                                                            Be32Bytes(quint32(items.size())) + ipma));
    const QByteArray pitm = IsoFullBox("pitm", layout.PitmVersion, 0, layout.PitmVersion ? Be32Bytes(primary) : Be16Bytes(quint16(primary)));
    const QByteArray hdlr = IsoFullBox("hdlr", 0, 0, Be32Bytes(0) + "pict" + QByteArray(13, '\0'));
    const QByteArray metaContent = Be32Bytes(0) + hdlr + pitm + iprp;
    QByteArray meta = layout.LargeMetaSize ? IsoLargeBox("meta", metaContent) : IsoBox("meta", metaContent);
    if (layout.MetaRunsToEnd)
        meta.replace(0, 4, Be32Bytes(0));
    QByteArray file = ftyp;
    if (layout.PaddingBeforeMeta > 0)
        file += IsoBox("free", QByteArray(layout.PaddingBeforeMeta, '\0'));
    file += meta;
    if (!layout.MetaRunsToEnd)
        file += IsoBox("mdat", QByteArray(16, '\x55'));
    return file;
}

// A HEIC whose meta box, just under the reader's 256 KiB, is nearly all properties and
// associations: the primary item's size, 4,095 empty properties, and 888 association
// entries of 255 indexes each (226,440 in all) naming the first 127 properties over and
// over.
inline QByteArray HeifManyAssociationsBytes(quint32 width, quint32 height)
{
    const QByteArray ftyp = IsoBox("ftyp", QByteArray("heic") + Be32Bytes(0) + "mif1heic");
    QByteArray ipco = IsoFullBox("ispe", 0, 0, Be32Bytes(width) + Be32Bytes(height));
    for (int i = 1; i < 4096; ++i)
        ipco += IsoBox("free", {});
    QByteArray ipma;
    const int entries = 888;
    for (int e = 0; e < entries; ++e) {
        ipma += Be16Bytes(1);
        ipma += char(255);
        for (int a = 0; a < 255; ++a)
            ipma += char(1 + a % 127);
    }
    const QByteArray iprp = IsoBox("iprp", IsoBox("ipco", ipco) + IsoFullBox("ipma", 0, 0, Be32Bytes(entries) + ipma));
    const QByteArray pitm = IsoFullBox("pitm", 0, 0, Be16Bytes(1));
    const QByteArray meta = IsoBox("meta", Be32Bytes(0) + pitm + iprp);
    return ftyp + meta + IsoBox("mdat", QByteArray(16, '\x55'));
}

// ---- JPEG XL -------------------------------------------------------------------------

// Bits packed from the least significant end of each byte.
class JxlBitWriter {
public:
    JxlBitWriter &Put(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i, ++bit_) {
            if (bit_ % 8 == 0)
                bytes_ += '\0';
            if (value >> i & 1)
                bytes_[bit_ / 8] = char(bytes_[bit_ / 8] | 1 << (bit_ % 8));
        }
        return *this;
    }
    // A dimension in the form with the given selector (9, 13, 18 or 30 bits).
    JxlBitWriter &PutDimension(quint32 value, int selector)
    {
        static const int widths[4] = {9, 13, 18, 30};
        return Put(quint32(selector), 2).Put(value - 1, widths[selector]);
    }
    QByteArray Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    int bit_ = 0;
};

// The naked codestream: signature, size header, the start of the image metadata (all
// defaults for orientation 1, else the orientation 1 to 8 in its extra fields), then some
// bytes standing for the rest.
inline QByteArray JxlCodestream(JxlBitWriter header, int orientation = 1)
{
    if (orientation == 1)
        header.Put(1, 1);
    else
        header.Put(0, 1).Put(1, 1).Put(quint32(orientation - 1), 3);
    return "\xff\x0a" + header.Bytes() + QByteArray(8, '\x33');
}

// Small form: both sides multiples of 8 up to 256.
inline QByteArray JxlSmallBytes(quint32 width, quint32 height, int orientation = 1)
{
    return JxlCodestream(JxlBitWriter().Put(1, 1).Put(height / 8 - 1, 5).Put(0, 3).Put(width / 8 - 1, 5), orientation);
}
inline QByteArray JxlLargeBytes(quint32 width, quint32 height, int widthSelector, int heightSelector, int orientation = 1)
{
    return JxlCodestream(JxlBitWriter().Put(0, 1).PutDimension(height, heightSelector).Put(0, 3).PutDimension(width, widthSelector),
                         orientation);
}
// A fixed aspect ratio (1 to 7) gives the width from the height.
inline QByteArray JxlRatioBytes(quint32 height, int ratio, bool small)
{
    JxlBitWriter w;
    w.Put(small ? 1 : 0, 1);
    if (small)
        w.Put(height / 8 - 1, 5);
    else
        w.PutDimension(height, 1);
    return JxlCodestream(w.Put(quint32(ratio), 3));
}

inline QByteArray JxlSignatureBox() { return QByteArray::fromHex("0000000c4a584c200d0a870a"); }

// The container: signature box, ftyp, what comes before the codestream, then the
// codestream whole ("jxlc") or in two parts ("jxlp", each with its index).
inline QByteArray JxlContainerBytes(const QByteArray &codestream, bool parts, const QByteArray &before = {})
{
    QByteArray file = JxlSignatureBox() + IsoBox("ftyp", "jxl " + Be32Bytes(0) + "jxl ") + before;
    if (!parts)
        return file + IsoBox("jxlc", codestream);
    const int half = int(codestream.size() / 2);
    return file + IsoBox("jxlp", Be32Bytes(0) + codestream.left(half)) +
           IsoBox("jxlp", Be32Bytes(0x80000001u) + codestream.mid(half));
}

// ---- TIFF ----------------------------------------------------------------------------

enum class TiffValue { Short = 3, Long = 4, Long8 = 16 };

// Header and a first directory at directoryOffset with a few entries, ImageWidth and
// ImageLength among them, in the given byte order; classic or BigTIFF.
inline QByteArray TiffBytes(bool bigEndian, bool bigTiff, quint64 width, quint64 height, TiffValue type,
                            quint32 directoryOffset = 0)
{
    auto u16 = [&](quint16 v) { return bigEndian ? Be16Bytes(v) : Le16Bytes(v); };
    auto u32 = [&](quint32 v) { return bigEndian ? Be32Bytes(v) : Le32Bytes(v); };
    auto u64 = [&](quint64 v) { return bigEndian ? Be64Bytes(v) : Le64Bytes(v); };
    const quint64 offset = directoryOffset ? directoryOffset : (bigTiff ? 16 : 8);
    QByteArray file = bigEndian ? "MM" : "II";
    if (bigTiff)
        file += u16(43) + u16(8) + u16(0) + u64(offset);
    else
        file += u16(42) + u32(quint32(offset));
    file.append(int(offset) - file.size(), '\0');

    auto value = [&](quint64 v, TiffValue t) {
        const int field = bigTiff ? 8 : 4;
        QByteArray b = t == TiffValue::Short ? u16(quint16(v)) : t == TiffValue::Long ? u32(quint32(v)) : u64(v);
        return b + QByteArray(field - b.size(), '\0');
    };
    auto entry = [&](quint16 tag, TiffValue t, quint64 v) {
        return u16(tag) + u16(quint16(t)) + (bigTiff ? u64(1) : u32(1)) + value(v, t);
    };
    const QByteArray entries = entry(254, TiffValue::Long, 0) + entry(256, type, width) + entry(257, type, height) +
                               entry(258, TiffValue::Short, 8);
    file += bigTiff ? u64(4) : u16(4);
    file += entries;
    file += bigTiff ? u64(0) : u32(0);
    return file;
}

}  // namespace quillet::test
