/*
 * Exercises the metafile renderer end to end: each test writes bytes into a scratch folder, runs
 * ProbeImageSize or RenderMetafile on the path, and checks the returned QImage's size and chosen
 * pixels. The samples from MetafileSamples.h hold known shapes and colours, so drawsTheRecords
 * samples points inside and outside each shape, scaled by the factor between the asked and probed
 * sizes. Other tests pass inputs that must be refused, damaged copies of the samples, large raster
 * files and a turned JPEG XL. For damaged input they accept a null image or one of the asked size.
 * One test runs the helper program directly under unshare with the font folders hidden.
 */
#include <QtTest>

#include <random>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QStandardPaths>

#include <unistd.h>

#include "core/ImageProbe.h"
#include "platform/metafile/MetafileLimits.h"
#include "platform/metafile/MetafileRenderer.h"
#include "tests/metafile/MetafileSamples.h"
#include "tests/support/TestFiles.h"

using namespace quillet;

namespace {

// Any kind other than ikEmf yields the WMF sample, so callers pass only the two metafile kinds.
QByteArray SampleOf(ImageKind kind)
{
    return kind == ikEmf ? test::SampleEmf() : test::SampleWmf();
}

// Follows the same rule as SampleOf, so the file's extension always matches the sample chosen for
// the kind.
const char *NameOf(ImageKind kind)
{
    return kind == ikEmf ? "sample.emf" : "sample.wmf";
}

// Truncates toward zero, as the rendered size does not: with scale 0.5 the layout point (185, 120)
// becomes (92, 60).
QPoint Scaled(QPoint p, double scale)
{
    return QPoint(int(p.x() * scale), int(p.y() * scale));
}

// A pixel matches only when nearly opaque (alpha above 240) and each channel lies within 24 of the
// target; for the ellipse's (0, 128, 0) green may range from 104 to 152 while red and blue stay at
// 24 or below.
bool Near(QRgb pixel, const QColor &colour)
{
    const int tolerance = 24;
    return qAlpha(pixel) > 240 && qAbs(qRed(pixel) - colour.red()) <= tolerance &&
           qAbs(qGreen(pixel) - colour.green()) <= tolerance && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Counts pixels in area, both edges included, that are more than half opaque and darker than gray
// 100; faint antialiased edges of glyphs are left out of the count.
int DarkPixels(const QImage &image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qAlpha(p) > 128 && qGray(p) < 100;
        }
    return count;
}

// The CRC-32 of a PNG chunk (type and data).
quint32 PngCrc(const QByteArray &bytes)
{
    // Reflected CRC-32 worked bit by bit, started from all ones and inverted at the end, as PNG
    // chunk checksums require.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

// Address-sanitized builds run the helper several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif
#else
// A compiler with neither __SANITIZE_ADDRESS__ nor __has_feature counts as unsanitized.
constexpr bool AddressSanitized = false;
#endif

// Each private slot is one QtTest test; a slot ending in _data supplies the rows that its namesake
// reads with QFETCH.
class TestMetafileRenderer : public QObject {
    Q_OBJECT

private slots:
    void drawsTheRecords_data()
    {
        QTest::addColumn<ImageKind>("kind");
        QTest::addColumn<double>("scale");  // of the size asked for, against the probed size
        QTest::newRow("EMF at its size") << ikEmf << 1.0;
        QTest::newRow("WMF at its size") << ikWmf << 1.0;
        QTest::newRow("EMF, twice as large") << ikEmf << 2.0;
        QTest::newRow("WMF, half the size") << ikWmf << 0.5;
    }

    // First proves that the probe reads the sample as its own kind at the layout's 192 x 144, so
    // that multiplying by scale gives the exact size the renderer must return.
    void drawsTheRecords()
    {
        QFETCH(ImageKind, kind);
        QFETCH(double, scale);
        const test::SampleLayout layout;
        test::Scratch scratch;
        const std::string path = scratch.Write(NameOf(kind), SampleOf(kind));
        ImageSize probed;
        // ProbeImageSize returns the kind it recognised, which must be the kind the sample was
        // written as.
        QCOMPARE(ProbeImageSize(path, probed), kind);
        QCOMPARE(QSize(int(probed.Width), int(probed.Height)), layout.size);

        // QSize times a double rounds each side: scale 0.5 gives 96 x 72 and 2.0 gives 384 x 288.
        const QSize size = layout.size * scale;
        const QImage image = RenderMetafile(path, kind, size);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);

        // Looks up a layout point in the rendered picture, scaled with the same truncation used
        // for every other point.
        auto at = [&](QPoint p) { return image.pixel(Scaled(p, scale)); };
        QVERIFY2(Near(at(layout.rectangle.center()), layout.fill), "inside the rectangle");
        // A point three layout pixels in from the corner, just inside the black outline, shows
        // that the fill reaches the rectangle's edges and not only its middle.
        QVERIFY2(Near(at(layout.rectangle.topLeft() + QPoint(3, 3)), layout.fill), "inside the rectangle's corner");
        QVERIFY2(Near(at(layout.ellipse.center()), layout.ellipseFill), "inside the ellipse");
        // The bounding box's corner lies outside the ellipse itself.
        QCOMPARE(qAlpha(at(layout.ellipse.topLeft() + QPoint(2, 2))), 0);
        // The line, whose thickness each library rounds its own way.
        const QPoint onLine = Scaled(QPoint((layout.lineFrom.x() + layout.lineTo.x()) / 2, layout.lineFrom.y()), scale);
        // Searches five pixels on the vertical through the line's midpoint (x 95 in the layout, 47
        // at half size), two above to two below, for any that is mostly blue with little red.
        bool lineFound = false;
        for (int dy = -2; dy <= 2; ++dy) {
            const QRgb p = image.pixel(onLine + QPoint(0, dy));
            lineFound = lineFound || (qBlue(p) > 128 && qRed(p) < 100 && qAlpha(p) > 128);
        }
        QVERIFY2(lineFound, "on the line");
        // Background: transparent, left for the viewer's white field.
        for (QPoint outside : {QPoint(5, 5), QPoint(105, 45), QPoint(186, 100), QPoint(100, 138)})
            QCOMPARE(qAlpha(at(outside)), 0);
        // The text: dark pixels right of and below its reference point, none beyond its end.
        const QRect textBox(Scaled(layout.textAt, scale), QSize(80, 24) * scale);
        // The box starts at textAt and spans 80 x 24 layout pixels, scaled; the threshold grows
        // with the area, so 40 dark pixels at scale 1 become 10 at scale 0.5 and 160 at scale 2.
        QVERIFY(DarkPixels(image, textBox) > 40 * scale * scale);
        // At scale 1 the shifted box spans x 110 to 189 at the text's height, clear of the ellipse
        // above and the line below, so any dark pixel there could only come from text drawn past
        // its seven advances of 11.
        QCOMPARE(DarkPixels(image, textBox.translated(textBox.width() + int(10 * scale), 0)), 0);
    }

    // libwmf draws text only with its Type 1 fonts; where they are missing the shapes
    // must still be drawn, the text left out. The helper runs in a mount namespace of its
    // own in which the font folders are empty.
    void drawsShapesWithoutFonts()
    {
        // The script mounts an empty tmpfs over each of the two folders that exists and exits 97
        // if a mount fails; given probe it stops after mounting, otherwise it replaces itself with
        // the command in its arguments.
        const QString hideFonts = QStringLiteral(
            "for d in /usr/share/fonts /var/lib/ghostscript; do"
            "  if [ -d \"$d\" ]; then mount -t tmpfs fonts \"$d\" || exit 97; fi; "
            "done; "
            "[ \"$1\" = probe ] && exit 0; exec \"$@\"");
        QStringList unshare{QStringLiteral("--mount")};
        // Without root, --map-root-user maps the caller to root inside a new user namespace, where
        // mount is then allowed.
        if (::geteuid() != 0)
            unshare << QStringLiteral("--map-root-user");
        // The lone sh after the script becomes its $0, so the command starts at $1; input is
        // written and stdin closed so the helper sees its end, and the result is the exit code, or
        // -1 when the process cannot start or does not exit normally.
        auto run = [&](const QStringList &command, const QByteArray &input, QByteArray *output) {
            QProcess process;
            process.start(QStringLiteral("unshare"),
                          unshare + QStringList{QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                hideFonts, QStringLiteral("sh")} +
                              command);
            if (!process.waitForStarted())
                return -1;
            process.write(input);
            process.closeWriteChannel();
            process.waitForFinished(60000);
            if (output)
                *output = process.readAllStandardOutput();
            return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        };
        // Where unshare or the mount fails the probe returns nonzero (97 or -1) and the test is
        // skipped, not failed.
        if (run({QStringLiteral("probe")}, {}, nullptr) != 0)
            QSKIP("no private mount namespace here (unshare) to hide the fonts in");

        const test::SampleLayout layout;
        QByteArray pixels;
        // The helper gets the kind and the target size as arguments, reads the WMF on stdin and
        // writes raw pixels on stdout.
        const int status = run({QStringLiteral(QUILLET_METAFILE_HELPER), QStringLiteral("wmf"),
                                QString::number(layout.size.width()), QString::number(layout.size.height())},
                               test::SampleWmf(), &pixels);
        QCOMPARE(status, 0);
        // Four bytes a pixel, rows with no padding between them: 192 x 144 x 4 = 110592 bytes.
        QCOMPARE(pixels.size(), qsizetype(layout.size.width()) * layout.size.height() * 4);
        // This QImage constructor wraps the bytes without copying them, so pixels must stay alive
        // as long as image, which holds inside this function.
        const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), layout.size.width(),
                           layout.size.height(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(Near(image.pixel(layout.rectangle.center()), layout.fill), "inside the rectangle");
        QVERIFY2(Near(image.pixel(layout.ellipse.center()), layout.ellipseFill), "inside the ellipse");
        // With the fonts hidden the text box holds no dark pixel at all, while the two shape
        // checks above still find their colours.
        QCOMPARE(DarkPixels(image, QRect(layout.textAt, QSize(80, 24))), 0);
    }

    // A metafile without drawing records is an empty picture, not a refusal.
    void drawsNothingForNoRecords_data()
    {
        QTest::addColumn<ImageKind>("kind");
        QTest::addColumn<QByteArray>("content");
        // Headers from the test support with no drawing records; the renderer must still return a
        // picture of the asked size.
        QTest::newRow("EMF") << ikEmf << test::EmfBytes(0, 0, 2540, 1270);
        QTest::newRow("WMF") << ikWmf << test::WmfBytes(0, 0, 1440, 720, 1440);
    }

    void drawsNothingForNoRecords()
    {
        QFETCH(ImageKind, kind);
        QFETCH(QByteArray, content);
        test::Scratch scratch;
        // Every pixel of the 96 x 48 result must be fully transparent.
        const QImage image = RenderMetafile(scratch.Write(NameOf(kind), content), kind, QSize(96, 48));
        QCOMPARE(image.size(), QSize(96, 48));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<ImageKind>("kind");
        QTest::addColumn<QSize>("size");
        const QSize size(192, 144);
        QTest::newRow("missing file") << QByteArray("gone.emf") << QByteArray() << ikEmf << size;
        // QByteArray("") is empty but not null, so this row writes a file of zero bytes, unlike
        // the null row above it.
        QTest::newRow("empty file") << QByteArray("empty.wmf") << QByteArray("") << ikWmf << size;
        QTest::newRow("not a metafile") << QByteArray("text.emf") << QByteArray(300, 'x') << ikEmf << size;
        // Valid bytes of one kind handed over as the other: the renderer goes by the kind passed
        // in and must refuse rather than detect the format.
        QTest::newRow("WMF read as EMF") << QByteArray("swapped.emf") << test::SampleWmf() << ikEmf << size;
        QTest::newRow("EMF read as WMF") << QByteArray("swapped.wmf") << test::SampleEmf() << ikWmf << size;
        QTest::newRow("not a metafile kind") << QByteArray("sample.png") << test::SampleEmf() << ikPng << size;
        QTest::newRow("no size") << QByteArray("sample.emf") << test::SampleEmf() << ikEmf << QSize(0, 0);
        QTest::newRow("no height") << QByteArray("sample.wmf") << test::SampleWmf() << ikWmf << QSize(192, 0);
        // One pixel past MaxSide on one side is refused although the area is small.
        QTest::newRow("side too long") << QByteArray("sample.emf") << test::SampleEmf() << ikEmf
                                       << QSize(metafile::MaxSide + 1, 10);
        // Both sides at MaxSide, refused for the area they make together.
        QTest::newRow("area too large") << QByteArray("sample.wmf") << test::SampleWmf() << ikWmf
                                        << QSize(metafile::MaxSide, metafile::MaxSide);
        // The newer kinds' decoders, handed headers that stop short of any picture.
        const QSize small(40, 30);
        QTest::newRow("WebP cut") << QByteArray("cut.webp") << QByteArray("RIFF\x40\0\0\0WEBPVP8 \x30\0\0\0") << ikWebp
                                  << small;
        // The explicit lengths here and for TIFF keep the bytes after the first NUL, which
        // construction from a plain char pointer would drop.
        QTest::newRow("AVIF with no items") << QByteArray("cut.avif")
                                            << QByteArray("\0\0\0\x14" "ftypavif\0\0\0\0mif1", 20) << ikAvif << small;
        QTest::newRow("JPEG XL signature only") << QByteArray("cut.jxl") << QByteArray("\xff\x0a") << ikJxl << small;
        QTest::newRow("TIFF header only") << QByteArray("cut.tif") << QByteArray("II*\0\x08\0\0\0", 8) << ikTif << small;
        QTest::newRow("SVG not XML") << QByteArray("cut.svg") << QByteArray("<svg width='40' height='30'") << ikSvg
                                     << small;
    }

    void refuses()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, content);
        QFETCH(ImageKind, kind);
        QFETCH(QSize, size);
        test::Scratch scratch;
        // A null content stands for the missing-file row: its path is made but nothing is written
        // there.
        const std::string path =
            content.isNull() ? scratch.Path(name.toStdString()) : scratch.Write(name.toStdString(), content);
        // Every row must come back as a null image, whatever the reason for refusing.
        QVERIFY(RenderMetafile(path, kind, size).isNull());
    }

    // Pictures up to the helper's own bound are drawn, also where they need more than
    // Qt's default allocation limit of 128 MB (7000 x 5000 at 4 bytes a pixel).
    void drawsLargePicturesUpToItsBound_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<ImageKind>("kind");
        QTest::newRow("TIFF") << QByteArray("tiff") << ikTiff;
        QTest::newRow("WebP") << QByteArray("webp") << ikWebp;
    }
    void drawsLargePicturesUpToItsBound()
    {
        if (AddressSanitized)
            QSKIP("a sanitized build decodes 35 megapixels slower than the helper's time bound");
        QFETCH(QByteArray, format);
        QFETCH(ImageKind, kind);
        const QSize size(7000, 5000);
        // Blue with its top left quarter red, so the probed pixels (100, 100) and (6900, 4900)
        // fall one in each colour.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        QPainter(&picture).fillRect(QRect(QPoint(0, 0), size / 2), QColor(255, 0, 0));
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, format);
            if (format == "webp")
                writer.setQuality(100);  // lossless: quick for two flat colours
            else
                writer.setCompression(1);
            // A Qt build without a writer for the format skips the test rather than failing it.
            if (!writer.write(picture))
                QSKIP(qPrintable("no writer here for " + format + ": " + writer.errorString()));
        }
        // Releases the source picture, 7000 x 5000 x 4 = 140 MB, before the render allocates a
        // picture of its own.
        picture = QImage();
        test::Scratch scratch;
        const std::string path = scratch.Write("large." + format.toStdString(), bytes);
        ImageSize probed;
        QCOMPARE(ProbeImageSize(path, probed), kind);
        QCOMPARE(QSize(int(probed.Width), int(probed.Height)), size);
        const QImage drawn = RenderMetafile(path, kind, size);
        QCOMPARE(drawn.size(), size);
        QVERIFY(Near(drawn.pixel(100, 100), QColor(255, 0, 0)));
        QVERIFY(Near(drawn.pixel(6900, 4900), QColor(0, 0, 255)));
    }

    // A JPEG XL whose orientation turns it by a quarter is listed and drawn as decoders
    // show it: upright at the turned size, not its pixels laid out at the stored size.
    void drawsTurnedJpegXlUpright()
    {
        const QString cjxl = QStandardPaths::findExecutable(QStringLiteral("cjxl"));
        if (cjxl.isEmpty())
            QSKIP("cjxl is not installed (Debian package libjxl-tools, in scripts/install-deps)");
        // 45 x 28, red on the left, blue on the right; Exif orientation 6, which cjxl
        // takes into the codestream: shown turned clockwise, red on top.
        QImage picture(45, 28, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        // Red fills columns 0 to 21 of the 45; blue fills the rest.
        QPainter(&picture).fillRect(0, 0, 22, 28, QColor(255, 0, 0));
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "PNG"));
        }
        // The 26-byte Exif payload that the eXIf chunk below carries unchanged.
        const QByteArray exif = QByteArray("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
        // A PNG chunk is length, type, data and CRC; four zero bytes hold the length's place until
        // it is written big-endian below.
        QByteArray chunk = QByteArray(4, '\0') + "eXIf" + exif;
        qToBigEndian(quint32(exif.size()), chunk.data());
        // The CRC covers type and data but not the length, hence mid(4).
        const quint32 crc = PngCrc(chunk.mid(4));
        chunk += QByteArray(4, '\0');
        qToBigEndian(crc, chunk.data() + chunk.size() - 4);
        // The 8-byte signature plus the header chunk's 25 bytes (length 4, type 4, data 13, CRC 4)
        // put eXIf right after the header chunk.
        png.insert(8 + 25, chunk);  // after the signature and the header chunk
        test::Scratch scratch;
        const QString source = QString::fromStdString(scratch.Write("turned.png", png));
        const std::string path = scratch.Path("turned.jxl");
        QProcess encoder;
        // Distance 0 makes cjxl encode losslessly, so the two colours survive exactly for the Near
        // checks.
        encoder.start(cjxl, {source, QString::fromStdString(path), QStringLiteral("-d"), QStringLiteral("0")});
        QVERIFY(encoder.waitForFinished(60000));
        QVERIFY2(encoder.exitCode() == 0, encoder.readAllStandardError().constData());

        ImageSize probed;
        QCOMPARE(ProbeImageSize(path, probed), ikJxl);
        // The probe must report the turned size, 28 wide and 45 high, the stored 45 x 28 swapped.
        QCOMPARE(QSize(int(probed.Width), int(probed.Height)), QSize(28, 45));
        const QImage drawn = RenderMetafile(path, ikJxl, QSize(28, 45));
        QCOMPARE(drawn.size(), QSize(28, 45));
        // Turned clockwise, the red columns 0 to 21 become rows 0 to 21, so (14, 5) and (3, 20)
        // are red while (14, 40) and (24, 25), at rows 40 and 25, are blue.
        QVERIFY(Near(drawn.pixel(14, 5), QColor(255, 0, 0)));
        QVERIFY(Near(drawn.pixel(14, 40), QColor(0, 0, 255)));
        QVERIFY(Near(drawn.pixel(3, 20), QColor(255, 0, 0)));
        QVERIFY(Near(drawn.pixel(24, 25), QColor(0, 0, 255)));
    }

    void refusesFolderAndFileOverTheInputLimit()
    {
        test::Scratch scratch;
        QVERIFY(RenderMetafile(scratch.MakeFolder("folder.emf"), ikEmf, QSize(10, 10)).isNull());
        QByteArray large = test::SampleEmf();
        // Pads the real sample with zeros to one byte over MaxInputBytes, so only the size can be
        // the reason for refusing it.
        large.append(QByteArray(metafile::MaxInputBytes + 1 - large.size(), '\0'));
        QVERIFY(RenderMetafile(scratch.Write("large.emf", large), ikEmf, QSize(10, 10)).isNull());
    }

    // Damaged files: every call comes back, with no picture or one of the size asked for.
    void survivesDamagedFiles_data()
    {
        QTest::addColumn<ImageKind>("kind");
        QTest::newRow("EMF") << ikEmf;
        QTest::newRow("WMF") << ikWmf;
    }

    void survivesDamagedFiles()
    {
        QFETCH(ImageKind, kind);
        const QByteArray sample = SampleOf(kind);
        const QSize size(192, 144);
        test::Scratch scratch;
        const std::string path = scratch.Path(NameOf(kind));
        // Only a picture of another size fails; a null image passes, as does one of exactly the
        // asked size.
        auto check = [&](const QByteArray &bytes, const char *what, int which) {
            test::WriteBytes(path, bytes);
            const QImage image = RenderMetafile(path, kind, size);
            if (!image.isNull() && image.size() != size)
                QFAIL(qPrintable(QStringLiteral("%1 %2: picture of %3x%4")
                                     .arg(QLatin1String(what))
                                     .arg(which)
                                     .arg(image.width())
                                     .arg(image.height())));
        };
        // Every prefix, from the empty file up to one byte short of the whole sample.
        for (int length = 0; length < sample.size(); ++length)
            check(sample.left(length), "truncated to", length);

        // A fixed seed, so every run damages the same bytes and a failing round can be repeated.
        std::mt19937 random(20240611);
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = sample;
            // One to four bytes per round, each at a random offset and set to a random value.
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                damaged[int(random() % damaged.size())] = char(random());
            check(damaged, "random flips, round", round);
        }
        // Fields set to extremes: record sizes, counts and coordinates that lie.
        const quint32 extremes[] = {0, 1, 0xFFFF, 0x8000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        // Each aligned 32-bit word in turn is overwritten little-endian with one of the seven
        // extremes, chosen by the word's index in a cycle through the list.
        for (int offset = 0; offset + 4 <= sample.size(); offset += 4) {
            QByteArray damaged = sample;
            const quint32 value = extremes[(offset / 4) % std::size(extremes)];
            for (int i = 0; i < 4; ++i)
                damaged[offset + i] = char(value >> (8 * i));
            check(damaged, "extreme field at", offset);
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestMetafileRenderer)
#include "tst_metafilerenderer.moc"
