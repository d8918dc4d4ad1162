// Every kind cut at every length up to its header and a little beyond, and headers with
// absurd values, through the folder load, the scan and quillet-scan.
#include <QtTest>

#include <map>

#include "BadInput.h"
#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// The length from which a JPEG's size is known: the end of its first baseline frame
// header (marker walk), or of the scan header (libjpeg reads up to there).
qsizetype JpegHeaderEnd(const QByteArray &jpeg, bool upToScan)
{
    // Without the scan, a baseline frame header is its FF C0 marker, two length bytes, one
    // precision byte, then height and width of two bytes each, so the size is known 2 + 2 + 1 + 2
    // + 2 = 9 bytes past the marker's start.
    if (!upToScan)
        return jpeg.indexOf("\xFF\xC0") + 9;
    // With the scan, the big-endian length after FF DA counts its own two bytes but not the
    // marker, so a length of 12 at index 400 ends the header at 400 + 2 + 12 = 414.
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    return sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
}

// Lets rows be checked by file name in whatever order the load returns them; a repeated name would
// keep only its last row.
std::map<std::string, ImageRow> RowsByName(const std::vector<ImageRow> &rows)
{
    std::map<std::string, ImageRow> byName;
    for (const ImageRow &row : rows)
        byName[row.Name] = row;
    return byName;
}

// Big-endian 16 bits, as JPEG stores them: 17 gives the bytes 00 11, and 0xFFFF gives FF FF.
QByteArray Be16(quint16 v) { return QByteArray(1, char(v >> 8)) + char(v); }

}  // namespace

class TestTruncatedHeaders : public QObject {
    Q_OBJECT

private slots:
    // Each row is one kind with its extension, full bytes and expected size; lengths from
    // unknownBelow up to just below headerSize may go either way and are not checked.
    void truncatedAtEveryLength_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("headerSize");  // from here the size is known
        QTest::addColumn<int>("unknownBelow");  // below this it is not
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        const QByteArray markers = JpegMarkersBytes(300, 200), jpeg = JpegBytes(31, 17);
        // (.cur files are in no group of the list; the probe's own tests cut them.)
        QTest::newRow("ico") << "ico" << IcoBytes(0, 16) << 22 << 22 << 256 << 16;
        QTest::newRow("bmp") << "bmp" << BmpBytes(70, -40) << 54 << 54 << 70 << 40;
        QTest::newRow("bmp core") << "bmp" << BmpCoreBytes(9, 11) << 26 << 26 << 9 << 11;
        QTest::newRow("gif") << "gif" << GifBytes(640, 480) << 13 << 13 << 640 << 480;
        QTest::newRow("png") << "png" << PngBytes(100000, 3) << 24 << 24 << 100000 << 3;
        // For the marker-walked .jpg the size is known exactly at the end of the frame header, so
        // both bounds are the same.
        const int markersEnd = int(JpegHeaderEnd(markers, false));
        QTest::newRow("jpg") << "jpg" << markers << markersEnd << markersEnd << 300 << 200;
        // Cut inside the scan header, libjpeg may already know the frame's size.
        QTest::newRow("jpeg") << "jpeg" << jpeg << int(JpegHeaderEnd(jpeg, true)) << int(JpegHeaderEnd(jpeg, false))
                              << 31 << 17;
        // A 2540 by 5080 frame is 1 by 2 inches in hundredths of a millimetre, and the expected 96
        // by 192 is that at 96 per inch; the WMF row gets 48 by 96 the same way from 720 by 1440
        // at 1440 units per inch.
        QTest::newRow("emf") << "emf" << EmfBytes(0, 0, 2540, 5080) << 88 << 88 << 96 << 192;
        QTest::newRow("wmf") << "wmf" << WmfBytes(0, 0, 720, 1440, 1440) << 22 << 22 << 48 << 96;
    }
    void truncatedAtEveryLength()
    {
        QFETCH(QString, ext);
        QFETCH(QByteArray, bytes);
        QFETCH(int, headerSize);
        QFETCH(int, unknownBelow);
        QFETCH(int, width);
        QFETCH(int, height);
        Scratch scratch;
        // Cuts go up to 16 bytes past the header but never past the whole file: the PNG row, with
        // a header of 24, writes lengths 0 to 40 (41 files, the empty one included) when its bytes
        // reach that far.
        const int longest = qMin(headerSize + 16, int(bytes.size()));
        std::map<std::string, QByteArray> written;
        for (int length = 0; length <= longest; ++length) {
            const std::string name = "cut" + std::to_string(length) + "." + ext.toStdString();
            written[name] = bytes.first(length);
            scratch.Write(name, written[name]);
        }

        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(scratch.Path(), 0, rows, totals));
        // Every cut file, even the empty one, must appear as a row and none as a read error: a
        // short file is an image of unknown size, not a failure.
        QCOMPARE(rows.size(), written.size());
        QCOMPARE(totals.ReadErrors, 0u);
        const auto byName = RowsByName(rows);
        for (int length = 0; length <= longest; ++length) {
            const std::string name = "cut" + std::to_string(length) + "." + ext.toStdString();
            QVERIFY2(byName.count(name), name.c_str());
            const ImageSize size = byName.at(name).Size;
            QVERIFY2(!size.Unreadable, name.c_str());
            // Below unknownBelow no size may be guessed, and from headerSize on the exact size
            // must be shown; in between, as for a JPEG cut inside its scan header, nothing is
            // checked.
            if (length < unknownBelow)
                QVERIFY2(size.Width == 0 && size.Height == 0, name.c_str());
            else if (length >= headerSize)
                QVERIFY2(size.Width == quint32(width) && size.Height == quint32(height), name.c_str());
        }

        ScanResults scan;
        ScanFolder(scratch.Path(), FilterMasks(0), scan);
        // The folder statistics walk the same files: each is counted, none is a read error, and
        // all sit in the one scanned folder.
        QCOMPARE(scan.ScanFiles, written.size());
        QCOMPARE(scan.ReadErrors, 0u);
        QCOMPARE(scan.FolderRows.size(), 1u);

        const ScanOutput out = RunQuilletScan({"--count", scratch.Path()});
        QCOMPARE(out.Status, 0);
        QVERIFY(out.Out.contains("Read errors\t0\n"));
        // One line per file, plus EightGroupCount and SizeClassCount lines and four others; a cut
        // file that went missing or split a line would change the count.
        QCOMPARE(out.Out.count('\n'), qsizetype(written.size()) + 1 + 2 + EightGroupCount + SizeClassCount + 1);

        // None of the three walks may change a file: each still holds exactly the bytes written.
        for (const auto &[name, content] : written)
            QCOMPARE(FileBytes(scratch.Path(name)), content);
    }

    // Sizes at the edges of their fields are shown as they are: 32 bits are never cut.
    void absurdHeaderValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::newRow("png zero") << "zero.png" << PngBytes(0, 0) << 0u << 0u;
        QTest::newRow("png 2^31") << "half.png" << PngBytes(0x80000000u, 1) << 0x80000000u << 1u;
        QTest::newRow("png 2^32-1") << "max.png" << PngBytes(0xFFFFFFFFu, 0xFFFFFFFFu) << 0xFFFFFFFFu << 0xFFFFFFFFu;
        QTest::newRow("bmp zero") << "zero.bmp" << BmpBytes(0, 0) << 0u << 0u;
        // A negative BMP height is read by its magnitude, as -40 gave 40 above; INT32_MIN gives
        // 2^31, which needs all 32 unsigned bits, while a negative width shows as 0.
        QTest::newRow("bmp -2^31 high") << "min.bmp" << BmpBytes(5, INT32_MIN) << 5u << 0x80000000u;
        QTest::newRow("bmp negative width") << "negw.bmp" << BmpBytes(-1, 7) << 0u << 7u;
        QTest::newRow("bmp 2^31-1") << "max.bmp" << BmpBytes(INT32_MAX, INT32_MAX) << 0x7FFFFFFFu << 0x7FFFFFFFu;
        QTest::newRow("gif 65535") << "max.gif" << GifBytes(65535, 65535) << 65535u << 65535u;
        // The full signed range spans 2^32 - 1 hundredths of a millimetre, which at 96 per 25.4 mm
        // is 162329472.57, rounded to 162329473.
        QTest::newRow("emf frame full range") << "wide.emf" << EmfBytes(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)
                                              << 162329473u << 162329473u;
        QTest::newRow("emf frame reversed") << "rev.emf" << EmfBytes(100, 100, 0, 0) << 1u << 1u;
        QTest::newRow("wmf reversed box") << "rev.wmf" << WmfBytes(100, 100, -100, -100, 1440) << 0u << 0u;
        // At one unit per inch the 65535-unit box is 65535 inches, and 65535 × 96 = 6291360.
        QTest::newRow("wmf one unit per inch")
            << "huge.wmf" << WmfBytes(-32768, -32768, 32767, 32767, 1) << 6291360u << 6291360u;

        // JPEG segments whose lengths point past the end, backwards or nowhere.
        const QByteArray soi("\xFF\xD8", 2);
        // A frame header giving height 20 and then width 30, in JPEG's order; a walk that reaches
        // it reports 30 by 20.
        const QByteArray frame = QByteArray("\xFF\xC0", 2) + Be16(17) + char(8) + Be16(20) + Be16(30) + char(1)
                                 + QByteArray("\x01\x11\x00", 3);
        QTest::newRow("jpeg length past end") << "past.jpg" << soi + "\xFF\xE1" + Be16(0xFFFF) + "Exif" << 0u << 0u;
        // A segment length counts its own two bytes, so 0 and 1 cannot be stepped over and must
        // give no size; 2 is an empty segment, after which the frame is found.
        QTest::newRow("jpeg length 0") << "zero.jpg" << soi + "\xFF\xE0" + Be16(0) + frame << 0u << 0u;
        QTest::newRow("jpeg length 1") << "one.jpg" << soi + "\xFF\xE0" + Be16(1) + frame << 0u << 0u;
        QTest::newRow("jpeg length 2, then frame") << "two.jpg" << soi + "\xFF\xE0" + Be16(2) + frame << 30u << 20u;
        // Long runs of fill bytes or of restart markers, which carry no length, must end the walk
        // with no size.
        QTest::newRow("jpeg fill bytes only") << "fill.jpg" << soi + QByteArray(70000, '\xFF') << 0u << 0u;
        QTest::newRow("jpeg frame of zero size")
            << "empty.jpg" << soi + "\xFF\xC0" + Be16(11) + char(8) + Be16(0) + Be16(0) + QByteArray(4, 1) << 0u << 0u;
        QTest::newRow("jpeg restart markers forever")
            << "rst.jpg" << soi + QByteArray("\xFF\xD0", 2).repeated(5000) << 0u << 0u;
    }
    void absurdHeaderValues()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        Scratch scratch;
        const std::string path = scratch.Write(name.toStdString(), bytes);
        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(scratch.Path(), 0, rows, totals));
        QCOMPARE(rows.size(), 1u);
        QCOMPARE(rows[0].Size.Width, width);
        QCOMPARE(rows[0].Size.Height, height);
        QVERIFY(!rows[0].Size.Unreadable);

        const ScanOutput out = RunQuilletScan({"--sort", "width", scratch.Path()});
        QCOMPARE(out.Status, 0);
        // Tabs on both sides make the numbers match as whole fields, so a width of 1 cannot match
        // inside 4294967295.
        QVERIFY2(out.Out.contains('\t' + QByteArray::number(width) + '\t' + QByteArray::number(height) + '\t'),
                 out.Out.constData());
        QCOMPARE(FileBytes(path), bytes);
    }
};

QTEST_GUILESS_MAIN(TestTruncatedHeaders)
#include "tst_truncatedheaders.moc"
