/*
 * Tests the animated-cursor parser and the single-image cursor decoder against files assembled
 * byte by byte in memory. Small helpers write little-endian integers, RIFF chunks with their pad
 * byte, a .cur or .ico file with one DIB, an ANI header and a frame list, and SequencedAni
 * combines them into a three-frame cursor with its own rate and sequence chunks. Any malformed,
 * truncated or randomly damaged input must yield a null cursor, with an error text where one is
 * requested, and never a sequence step outside the frames. Decoding is checked pixel by pixel for
 * 32-, 1- and 8-bit images, and damaged headers must give a null image.
 */
#include <QtTest>

#include "core/cursor/AniCursor.h"
#include "core/cursor/CursorImage.h"

using namespace quillet;

namespace {

// char() keeps only the low byte of each value, so U32(0x12345678) yields the bytes 78 56 34 12,
// the little-endian order the formats use.
QByteArray Bytes(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (const quint32 v : values)
        bytes += char(v);
    return bytes;
}
QByteArray U16(quint32 v) { return Bytes({v, v >> 8}); }
QByteArray U32(quint32 v) { return Bytes({v, v >> 8, v >> 16, v >> 24}); }

// The default ~0u means "use the body's real size"; any other value lets a test declare a size
// that does not match the body. An odd-sized body gets a pad byte that is not counted in the size,
// as RIFF requires.
QByteArray Chunk(const char *id, const QByteArray &body, quint32 declaredSize = ~0u)
{
    QByteArray chunk = QByteArray(id, 4) + U32(declaredSize == ~0u ? quint32(body.size()) : declaredSize) + body;
    if (body.size() % 2)
        chunk += '\0';
    return chunk;
}

// A .cur (type 2) or .ico (type 1) file with one uncompressed DIB entry. Pixels are
// given top-down; mask bits set mean transparent.
QByteArray IconFile(int type, int width, int height, QPoint hotspot, int bits, const QByteArray &palette,
                    const QByteArray &topDownRows, const QByteArray &topDownMask)
{
    // A 40-byte bitmap info header whose height is doubled to cover the colour rows and the
    // AND-mask rows; the colour count is the palette's size divided by its four-byte entries.
    QByteArray dib = U32(40) + U32(width) + U32(2 * height) + U16(1) + U16(bits) + U32(0) + U32(0) + U32(0)
                     + U32(0) + U32(palette.size() / 4) + U32(0);
    dib += palette;
    // Rows are padded to whole 32-bit words: a width of 2 gives 8 bytes at 32 bits, and 4 bytes at
    // 1 bit or for the mask.
    const int colourStride = (width * bits + 31) / 32 * 4, maskStride = (width + 31) / 32 * 4;
    // The DIB stores rows bottom-up, so the top-down rows are written in reverse order.
    for (int row = height - 1; row >= 0; --row)
        dib += topDownRows.mid(row * colourStride, colourStride);
    for (int row = height - 1; row >= 0; --row)
        dib += topDownMask.mid(row * maskStride, maskStride);
    // A 6-byte directory with one 16-byte entry, which is why the image offset is 22. Cursors
    // store the hotspot in the entry's two 16-bit fields, while icons store planes and bit count
    // there.
    return U16(0) + U16(type) + U16(1) + Bytes({quint32(width), quint32(height), 0, 0})
           + U16(type == 2 ? hotspot.x() : 1) + U16(type == 2 ? hotspot.y() : bits) + U32(dib.size()) + U32(22)
           + dib;
}

// A 2×2 32-bit cursor: red, green / blue, half-transparent white.
QByteArray ColourCursor(QPoint hotspot = {1, 0})
{
    // Each pixel is given as blue, green, red and alpha bytes, so "0000ffff" is opaque red; the
    // mask is all clear.
    const QByteArray rows = QByteArray::fromHex("0000ffff" "00ff00ff" "ff0000ff" "ffffff80");
    return IconFile(2, 2, 2, hotspot, 32, {}, rows, QByteArray(8, '\0'));
}

QByteArray AniHeader(quint32 frames, quint32 steps, quint32 rate, quint32 flags)
{
    // A 36-byte header whose width, height, bits and planes are all 0; bit 0 of flags marks
    // icon-format frames and bit 1 marks a sequence chunk.
    return U32(36) + U32(frames) + U32(steps) + U32(0) + U32(0) + U32(0) + U32(0) + U32(rate) + U32(flags);
}

QByteArray FrameList(const QList<QByteArray> &frames)
{
    // Each frame goes into its own "icon" chunk inside a LIST of form "fram".
    QByteArray body = "fram";
    for (const QByteArray &frame : frames)
        body += Chunk("icon", frame);
    return Chunk("LIST", body);
}

QByteArray Riff(const QByteArray &chunks, quint32 declaredSize = ~0u)
{
    // The RIFF size counts the four "ACON" bytes plus the chunks, unless a test overrides it.
    return "RIFF" + U32(declaredSize == ~0u ? quint32(chunks.size() + 4) : declaredSize) + "ACON" + chunks;
}

QList<int> Ints(std::initializer_list<int> values) { return QList<int>(values); }

// Three frames with hotspots (0,0), (1,0), (1,1) played 0,1,2,1 at 5,6,7,8 jiffies.
QByteArray SequencedAni()
{
    // Flags 3 asks for both icon frames and the sequence; the rate chunk's 5–8 replace the
    // header's rate of 10, and the leading INFO list must be skipped.
    return Riff(Chunk("LIST", "INFO" + Chunk("INAM", "Spin")) + Chunk("anih", AniHeader(3, 4, 10, 3))
                + Chunk("rate", U32(5) + U32(6) + U32(7) + U32(8)) + Chunk("seq ", U32(0) + U32(1) + U32(2) + U32(1))
                + FrameList({ColourCursor({0, 0}), ColourCursor({1, 0}), ColourCursor({1, 1})}));
}

}  // namespace

class TestAniCursor : public QObject {
    Q_OBJECT

private slots:
    void sequencedCursor()
    {
        QString error;
        const AniCursor cursor = ParseAniCursor(SequencedAni(), &error);
        QVERIFY2(!cursor.IsNull(), qPrintable(error));
        QCOMPARE(cursor.Frames.size(), 3);
        QCOMPARE(cursor.Frames[1].Hotspot, QPoint(1, 0));
        QCOMPARE(cursor.Frames[2].Hotspot, QPoint(1, 1));
        QCOMPARE(cursor.Sequence, Ints({0, 1, 2, 1}));
        QCOMPARE(cursor.StepJiffies, Ints({5, 6, 7, 8}));
        // One jiffy is 1/60 s, rounded per step: 5 → 83, 6 → 100, 7 → 117 (116.7), 8 → 133.
        QCOMPARE(cursor.CycleMilliseconds(), 83 + 100 + 117 + 133);
        QCOMPARE(cursor.Title, QStringLiteral("Spin"));
        QCOMPARE(DecodeCursorImage(cursor.Frames[0].Image).Argb.size(), 4);
    }

    void plainCursorUsesHeaderRate()
    {
        // No sequence flag: the frames play in order. An odd-sized chunk before the
        // header checks the pad byte; a short rate chunk and a RIFF size beyond the
        // data are both tolerated; rate 0 becomes one jiffy.
        const QByteArray chunks = Chunk("IART", "odd") + Chunk("anih", AniHeader(2, 7, 0, 1))
                                  + Chunk("rate", U32(9)) + FrameList({ColourCursor(), ColourCursor()});
        const AniCursor cursor = ParseAniCursor(Riff(chunks, 100000));
        // The header declares 7 steps, but without a sequence the steps follow the two frames.
        QCOMPARE(cursor.Sequence, Ints({0, 1}));
        QCOMPARE(cursor.StepJiffies, Ints({1, 1}));
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray frames = FrameList({ColourCursor()});
        QTest::newRow("empty") << QByteArray();
        // Twelve bytes that form a valid RIFF of a different form type.
        QTest::newRow("other RIFF form") << QByteArray("RIFF\x04\0\0\0WAVE", 12);
        QTest::newRow("no header") << Riff(frames);
        QTest::newRow("short header") << Riff(Chunk("anih", AniHeader(1, 1, 1, 1).left(20)) + frames);
        QTest::newRow("no frames") << Riff(Chunk("anih", AniHeader(1, 1, 1, 1)));
        QTest::newRow("raw bitmap frames") << Riff(Chunk("anih", AniHeader(1, 1, 1, 0)) + frames);
        QTest::newRow("zero frames") << Riff(Chunk("anih", AniHeader(0, 0, 1, 1)) + frames);
        // Declared counts far beyond the data must be rejected rather than allocated.
        QTest::newRow("huge frame count") << Riff(Chunk("anih", AniHeader(0xffffffff, 1, 1, 1)) + frames);
        QTest::newRow("more frames announced") << Riff(Chunk("anih", AniHeader(2, 2, 1, 1)) + frames);
        QTest::newRow("huge step count") << Riff(Chunk("anih", AniHeader(1, 0xffffffff, 1, 3))
                                                  + Chunk("seq ", U32(0)) + frames);
        QTest::newRow("sequence without seq chunk") << Riff(Chunk("anih", AniHeader(1, 2, 1, 3)) + frames);
        QTest::newRow("short seq chunk") << Riff(Chunk("anih", AniHeader(1, 2, 1, 3)) + Chunk("seq ", U32(0))
                                                 + frames);
        QTest::newRow("sequence past the frames") << Riff(Chunk("anih", AniHeader(1, 2, 1, 3))
                                                          + Chunk("seq ", U32(0) + U32(1)) + frames);
        // The size is set near the 32-bit limit, so any sum of position and size that overflows
        // would pass a bounds check.
        QTest::newRow("chunk size past the end") << Riff(Chunk("anih", AniHeader(1, 1, 1, 1), 0xfffffff0) + frames);
        QTest::newRow("frame size past its list")
            << Riff(Chunk("anih", AniHeader(1, 1, 1, 1)) + Chunk("LIST", "fram" + Chunk("icon", ColourCursor(), 5000)));
        QTest::newRow("frame is not a cursor") << Riff(Chunk("anih", AniHeader(1, 1, 1, 1)) + FrameList({"garbage!"}));
        QTest::newRow("too many frames")
            << Riff(Chunk("anih", AniHeader(1, 1, 1, 1)) + FrameList(QList<QByteArray>(MaxAniFrames + 1, ColourCursor())));
        // A RIFF size of 60 ends the file before the frame list is complete, although the bytes
        // are still there.
        QTest::newRow("RIFF size cuts the frames") << Riff(Chunk("anih", AniHeader(1, 1, 1, 1)) + frames, 60);
    }

    void malformed()
    {
        QFETCH(QByteArray, data);
        QString error;
        QVERIFY(ParseAniCursor(data, &error).IsNull());
        QVERIFY(!error.isEmpty());
    }

    void everyTruncationFails()
    {
        const QByteArray whole = SequencedAni();
        // Every strict prefix must fail, including the empty one, so no length check may be
        // skipped.
        for (qsizetype length = 0; length < whole.size(); ++length)
            QVERIFY2(ParseAniCursor(whole.left(length)).IsNull(), qPrintable(QString::number(length)));
    }

    void randomDamageEndsCleanly()
    {
        // Flipped bytes must never crash or hang the parser or the frame decoder.
        const QByteArray whole = SequencedAni();
        // The fixed seed makes any failing round reproducible.
        QRandomGenerator random(1234);
        for (int round = 0; round < 5000; ++round) {
            QByteArray damaged = whole;
            // Each round replaces one to four random bytes with random values.
            for (int flips = 1 + random.bounded(4); flips > 0; --flips)
                damaged[random.bounded(damaged.size())] = char(random.bounded(256));
            const AniCursor cursor = ParseAniCursor(damaged);
            for (const AniCursorFrame &frame : cursor.Frames)
                DecodeCursorImage(frame.Image);
            // Whatever the parser still accepts must only point at frames it actually holds.
            for (const int step : cursor.Sequence)
                QVERIFY(step >= 0 && step < cursor.Frames.size());
        }
    }

    void decodeImage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QPoint>("hotspot");
        QTest::addColumn<QList<quint32>>("pixels");
        // Expected pixels are 0xAARRGGBB, converted from the blue-green-red-alpha bytes of the
        // file.
        QTest::newRow("32-bit with alpha")
            << ColourCursor() << QPoint(1, 0) << QList<quint32>{0xffff0000, 0xff00ff00, 0xff0000ff, 0x80ffffff};
        // No alpha anywhere: the AND mask decides (top-left transparent).
        QTest::newRow("32-bit with mask")
            << IconFile(2, 2, 2, {0, 1}, 32, {}, QByteArray::fromHex("00000000" "00ff0000" "ff000000" "ffffff00"),
                        QByteArray::fromHex("80000000" "00000000"))
            << QPoint(0, 1) << QList<quint32>{0, 0xff00ff00, 0xff0000ff, 0xffffffff};
        // Monochrome: mask set over white inverts the screen and shows as black.
        QTest::newRow("1-bit")
            << IconFile(2, 2, 2, {5, 5}, 1, QByteArray::fromHex("00000000" "ffffff00"),
                        QByteArray::fromHex("80000000" "40000000"), QByteArray::fromHex("c0000000" "00000000"))
            << QPoint(1, 1) << QList<quint32>{0xff000000, 0, 0xff000000, 0xffffffff};
        // The palette is blue-green-red bytes, so index 0 is red and index 1 green; the row "01
        // 00" gives green then red. Icons carry no hotspot, so it is expected at (0,0).
        QTest::newRow("8-bit icon")
            << IconFile(1, 2, 1, {}, 8, QByteArray::fromHex("0000ff00" "00ff0000"), QByteArray::fromHex("01000000"),
                        QByteArray(4, '\0'))
            << QPoint(0, 0) << QList<quint32>{0xff00ff00, 0xffff0000};
    }

    void decodeImage()
    {
        QFETCH(QByteArray, file);
        QFETCH(QPoint, hotspot);
        QFETCH(QList<quint32>, pixels);
        const CursorImage image = DecodeCursorImage(file);
        QCOMPARE(image.Hotspot, hotspot);
        QCOMPARE(image.Argb, pixels);
    }

    void damagedImage_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = ColourCursor();
        // The offsets are 2 for the file type, 4 for the entry count, 6+8 for the entry's size and
        // 6+12 for its offset; the DIB starts at 22, with its width at +4, height at +8, bit count
        // at +14 and compression at +16.
        auto patched = [&](int at, const QByteArray &bytes) { return QByteArray(good).replace(at, bytes.size(), bytes); };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bitmap file type") << patched(2, U16(3));
        QTest::newRow("huge entry count") << patched(4, U16(0xffff));
        QTest::newRow("entry past the end") << patched(6 + 12, U32(0x7ffffff0));
        QTest::newRow("entry size past the end") << patched(6 + 8, U32(0xfffffff0));
        QTest::newRow("huge width") << patched(22 + 4, U32(100000));
        QTest::newRow("negative height") << patched(22 + 8, U32(quint32(-4)));
        QTest::newRow("16 bits") << patched(22 + 14, U16(16));
        QTest::newRow("compressed") << patched(22 + 16, U32(1));
        QTest::newRow("header size past the end") << patched(22, U32(5000));
        // Cutting 12 bytes removes the 8 mask bytes and 4 bytes of pixels.
        QTest::newRow("pixels cut off") << good.left(good.size() - 12);
    }

    void damagedImage()
    {
        QFETCH(QByteArray, file);
        QVERIFY(DecodeCursorImage(file).IsNull());
    }
};

// A core application is created but no GUI, which is enough for parsing and decoding.
QTEST_GUILESS_MAIN(TestAniCursor)
#include "tst_anicursor.moc"
