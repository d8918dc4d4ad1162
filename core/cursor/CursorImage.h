#pragma once
// One cursor or icon image from the bytes of a .cur or .ico file: its hotspot and its
// pixels. Reads only what lies inside the given bytes; any input, however damaged,
// gives an empty result and never a crash.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPoint>

namespace quillet {

// The directory entry chosen from a .cur/.ico file, without decoding its pixels.
struct CursorImageEntry {
    int Width = 0;
    int Height = 0;
    QPoint Hotspot;          // (0, 0) for icons, which have none
    qsizetype Offset = 0;    // where the entry's image data starts in the file
    qsizetype Size = 0;      // its length in bytes, inside the file
    bool IsCursor = false;   // file type 2 (.cur) rather than 1 (.ico)
};

struct CursorImage {
    int Width = 0;
    int Height = 0;
    QPoint Hotspot;
    // Width * Height pixels, rows top-down, 0xAARRGGBB not premultiplied. Empty when the
    // entry holds a PNG stream instead: then Png holds that stream.
    QList<quint32> Argb;
    QByteArray Png;

    bool IsNull() const { return Width <= 0 || Height <= 0 || (Argb.isEmpty() && Png.isEmpty()); }
};

// Pictures larger than this are refused (the formats cannot describe more than 256).
inline constexpr int MaxCursorImageSide = 256;

// Picks the entry whose width is closest to preferredSide (ties: more colour bits).
// Returns false when the bytes are not a well-formed .cur/.ico directory.
bool ReadCursorImageEntry(QByteArrayView file, CursorImageEntry &entry, int preferredSide = 32);

// Decodes the chosen entry: uncompressed DIBs of 1, 4, 8, 24 and 32 bits with their
// AND mask, or a PNG stream passed through. Returns a null image on any fault.
CursorImage DecodeCursorImage(QByteArrayView file, int preferredSide = 32);

}  // namespace quillet
