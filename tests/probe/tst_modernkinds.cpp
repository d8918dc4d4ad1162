/*
 * Checks that ProbeModernKind reports the pixel size of WebP, HEIF and AVIF, JPEG XL, TIFF and SVG
 * files read through an open descriptor, and that ModernFormatOfName picks the kind from a file
 * name. Test files come from several places: real encoders when they are installed (the test is
 * skipped otherwise), byte fixtures built from parameters, every truncated prefix of a fixture,
 * and SVG text. Each file is written into the single temporary folder dir_ and probed through
 * ProbeFile. An expected size of 0 by 0 means the probe found no size, while Unreadable is kept
 * for read failures.
 */
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include "core/probe/ModernProbe.h"
#include "tests/probe/ModernFixtures.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// The entry point on a file the test wrote, opened as the program opens files.
ImageSize ProbeFile(const QString &path, ModernFormat *format = nullptr)
{
    // Starts from a default-constructed size, so the caller gets that value for any field the
    // probe leaves alone.
    ImageSize size;
    const QByteArray local = QFile::encodeName(path);
    // O_NONBLOCK keeps open from waiting on a FIFO or device. qFatal ends the whole run, since no
    // later check would mean anything without the file.
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        qFatal("cannot open %s", local.constData());
    // The encoded path is also the name, so the probe decides the kind from its extension, as
    // formatComesFromTheExtension checks. The descriptor is closed before the result is used.
    const ModernFormat found = ProbeModernKind(fd, local.toStdString(), size);
    ::close(fd);
    // format is optional, and callers that only want the size pass nothing.
    if (format)
        *format = found;
    return size;
}

// Writes bytes under name in dir, truncating any earlier file of that name, then probes it. Rows
// and the cut loop reuse names such as a.heic, so each probe sees only the bytes just written.
ImageSize ProbeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write is fatal as well, because probing a partial file would test the wrong bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    return ProbeFile(path);
}

// Returns the ImageMagick 7 magick program when it is found, then the older convert, else an empty
// string, which the caller turns into a skip.
QString ImageMagick()
{
    for (const char *tool : {"magick", "convert"}) {
        const QString found = QStandardPaths::findExecutable(tool);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// What ImageMagick itself reads as width and height, or an empty text.
QString IdentifiedSize(const QString &path)
{
    QProcess identify;
    // Prefers magick identify, falling back to a standalone identify. If neither exists, start
    // fails, waitForFinished returns false and the empty result simply drops the cross-check.
    const QString magick = QStandardPaths::findExecutable("magick");
    if (!magick.isEmpty())
        identify.start(magick, {"identify", "-format", "%w %h", path});
    else
        identify.start("identify", {"-format", "%w %h", path});
    if (!identify.waitForFinished(60000) || identify.exitCode() != 0)
        return {};
    // "%w %h" prints width and height separated by one space, the same shape as the text the test
    // builds from the probe's size.
    return QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
}

// Joins the prolog text before, a root svg element with the SVG namespace and rootAttributes, the
// children inside, the closing tag and a newline.
QString SvgText(const QString &rootAttributes, const QString &before = {}, const QString &inside = {})
{
    return before + "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + inside + "</svg>\n";
}

}  // namespace

// Qt Test runs each private slot as a test function. A slot named X_data fills the rows that X
// reads with QFETCH, and X then runs once per row.
class TestModernKinds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWhatImageMagickWrites_data();
    void readsWhatImageMagickWrites();
    void readsWhatCjxlWrites_data();
    void readsWhatCjxlWrites();
    void readsCraftedHeaders_data();
    void readsCraftedHeaders();
    void cutFilesGiveNothingOrTheTrueSize_data();
    void cutFilesGiveNothingOrTheTrueSize();
    void readsSvgRootSize_data();
    void readsSvgRootSize();
    void readsSvgAsAnXmlReaderDoes_data();
    void readsSvgAsAnXmlReaderDoes();
    void formatComesFromTheExtension_data();
    void formatComesFromTheExtension();
    void readFailureSaysSo();

private:
    // One temporary folder shared by every test function; QTemporaryDir deletes it and its files
    // when the test object is destroyed.
    QTemporaryDir dir_;
};

// Qt Test runs initTestCase before every other slot, so a folder that could not be made stops the
// run before anything writes into it.
void TestModernKinds::initTestCase() { QVERIFY(dir_.isValid()); }

void TestModernKinds::readsWhatImageMagickWrites_data()
{
    // name is the output file name, optionally behind an ImageMagick format prefix such as
    // TIFF64:, which makes a BigTIFF while the file keeps a .tif name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");  // between the canvas and the output
    QTest::addColumn<QString>("canvas");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");

    // Every row has its own size, so a swapped, stale or default value shows up as a mismatch.
    QTest::newRow("webp lossy (VP8)") << "lossy.webp" << QStringList{"-quality", "80"} << "xc:red" << 123u << 45u;
    QTest::newRow("webp lossless (VP8L)") << "lossless.webp" << QStringList{"-define", "webp:lossless=true"} << "xc:red"
                                          << 300u << 7u;
    QTest::newRow("webp with alpha (VP8X)") << "alpha.webp" << QStringList{"-quality", "80"} << "xc:rgba(255,0,0,0.5)"
                                            << 77u << 33u;
    QTest::newRow("tiff little-endian") << "le.tif" << QStringList{"-define", "tiff:endian=lsb"} << "xc:blue" << 30u << 20u;
    // be.TIFF has an upper-case extension, so extension matching is also exercised on a file from
    // a real encoder.
    QTest::newRow("tiff big-endian") << "be.TIFF" << QStringList{"-define", "tiff:endian=msb"} << "xc:blue" << 31u << 21u;
    QTest::newRow("bigtiff little-endian") << "TIFF64:big-le.tif" << QStringList{"-define", "tiff:endian=lsb"} << "xc:blue"
                                           << 40u << 22u;
    QTest::newRow("bigtiff big-endian") << "TIFF64:big-be.tiff" << QStringList{"-define", "tiff:endian=msb"} << "xc:blue"
                                        << 41u << 23u;
    QTest::newRow("avif") << "a.avif" << QStringList{} << "xc:green" << 64u << 48u;
    QTest::newRow("heic") << "a.heic" << QStringList{} << "xc:green" << 66u << 50u;
}

// Files from a real encoder, measured by the probe and by ImageMagick's own reader.
void TestModernKinds::readsWhatImageMagickWrites()
{
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(QString, canvas);
    QFETCH(uint, width);
    QFETCH(uint, height);

    const QString magick = ImageMagick();
    if (magick.isEmpty())
        QSKIP("ImageMagick is not installed (scripts/install-deps installs it)");
    // section(':', -1) keeps the text after the last colon: "TIFF64:big-le.tif" gives
    // "big-le.tif", and a name without a colon comes back whole.
    const QString output = name.section(':', -1);
    const QString path = dir_.filePath(output);
    QProcess convert;
    // ImageMagick 7 takes convert as a subcommand of magick, while the older convert program takes
    // the arguments directly.
    QStringList all = magick.endsWith("magick") ? QStringList{"convert"} : QStringList{};
    // -size has to come before the xc: canvas it sizes. The output comes last, with any format
    // prefix put back in front of the full path.
    all << "-size" << QString("%1x%2").arg(width).arg(height) << canvas << arguments
        << (name.contains(':') ? name.section(':', 0, 0) + ':' + path : path);
    convert.start(magick, all);
    // A coder missing from this ImageMagick build skips the row instead of failing it, and the
    // message carries ImageMagick's error text.
    if (!convert.waitForFinished(120000) || convert.exitCode() != 0 || !QFile::exists(path))
        QSKIP(qPrintable("ImageMagick here cannot write " + output + ": " + convert.readAllStandardError()));

    const ImageSize size = ProbeFile(path);
    QCOMPARE(size.Width, width);
    QCOMPARE(size.Height, height);
    // A good file must leave Unreadable false, because only read failures set it, as
    // readFailureSaysSo shows.
    QVERIFY(!size.Unreadable);
    const QString identified = IdentifiedSize(path);
    // The comparison is made only when identify ran and printed something. An empty result means
    // the tool was absent, timed out or failed.
    if (!identified.isEmpty())
        QCOMPARE(QString("%1 %2").arg(size.Width).arg(size.Height), identified);
}

void TestModernKinds::readsWhatCjxlWrites_data()
{
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    // container selects whether cjxl wraps the codestream in the box container or writes a bare
    // codestream.
    QTest::addColumn<bool>("container");

    // Row names record the size encoding each row is meant to reach. The test itself only checks
    // the size read back by the probe and by jxlinfo.
    QTest::newRow("large form") << 123u << 45u << false;
    QTest::newRow("small form, 4:3") << 64u << 48u << false;
    QTest::newRow("small form, 1:1") << 256u << 256u << false;
    QTest::newRow("large form, 4:3") << 800u << 600u << false;
    QTest::newRow("large form, 1:1") << 100u << 100u << false;
    QTest::newRow("large form, 12:10") << 120u << 100u << false;
    QTest::newRow("large form, 3:2") << 300u << 200u << false;
    QTest::newRow("large form, 16:9") << 1920u << 1080u << false;
    QTest::newRow("large form, 5:4") << 1280u << 1024u << false;
    QTest::newRow("large form, 2:1") << 202u << 101u << false;
    QTest::newRow("large form, 13 and 9 bits") << 5000u << 7u << false;
    QTest::newRow("container") << 123u << 45u << true;
}

// Files from the reference encoder, measured by the probe and by its own info tool.
void TestModernKinds::readsWhatCjxlWrites()
{
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(bool, container);

    const QString cjxl = QStandardPaths::findExecutable("cjxl"), jxlinfo = QStandardPaths::findExecutable("jxlinfo");
    if (cjxl.isEmpty() || jxlinfo.isEmpty())
        QSKIP("cjxl and jxlinfo are not installed (Debian package libjxl-tools, in scripts/install-deps)");
    const QString stem = dir_.filePath(QString("cjxl-%1x%2-%3").arg(width).arg(height).arg(container));
    QFile ppm(stem + ".ppm");
    QVERIFY(ppm.open(QIODevice::WriteOnly));
    // A binary PPM: a P6 header with width, height and a maximum sample of 255, then three bytes
    // per pixel.
    ppm.write(QString("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1());
    // Converting to qsizetype first makes the product 64-bit, so width * height * 3 cannot wrap as
    // 32-bit uint arithmetic would.
    ppm.write(QByteArray(qsizetype(width) * height * 3, '\x80'));
    ppm.close();

    QProcess encode;
    // "-e 1" asks for the lowest effort to keep encoding fast, and --container forces or forbids
    // the box container.
    encode.start(cjxl, {stem + ".ppm", stem + ".jxl", "-e", "1", QString("--container=%1").arg(container ? 1 : 0)});
    QVERIFY(encode.waitForFinished(120000));
    QVERIFY2(encode.exitCode() == 0, encode.readAllStandardError().constData());
    QFile written(stem + ".jxl");
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A bare JPEG XL codestream starts with the bytes FF 0A and a container file does not. This
    // confirms cjxl obeyed the flag before the probe's answer is judged.
    QCOMPARE(written.read(2) == "\xff\x0a", !container);

    const ImageSize size = ProbeFile(stem + ".jxl");
    QCOMPARE(size.Width, width);
    QCOMPARE(size.Height, height);
    QProcess info;
    info.start(jxlinfo, {stem + ".jxl"});
    QVERIFY(info.waitForFinished(60000));
    // jxlinfo prints the size as WxH between commas, so finding ", 123x45," shows that the
    // reference tool reads the same size.
    QVERIFY(info.readAllStandardOutput().contains(QString(", %1x%2,").arg(width).arg(height).toLatin1()));
}

void TestModernKinds::readsCraftedHeaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");

    // Rows that expect 0 by 0 are malformed or unsupported inputs. They must give no size and
    // still leave Unreadable false, which readsCraftedHeaders checks.
    QTest::newRow("webp lossy") << "a.webp" << WebpLossyBytes(500, 300) << 500u << 300u;
    QTest::newRow("webp lossy, scale bits left out") << "a.webp" << WebpLossyBytes(16383, 2, 3) << 16383u << 2u;
    // Overwrites the single byte at offset 20 of an otherwise valid file, so only that field
    // differs from a passing row.
    QTest::newRow("webp lossy, not a key frame") << "a.webp" << QByteArray(WebpLossyBytes(5, 5)).replace(20, 1, "\x51")
                                                 << 0u << 0u;
    QTest::newRow("webp lossless, largest") << "a.webp" << WebpLosslessBytes(16384, 16384) << 16384u << 16384u;
    QTest::newRow("webp lossless, bad signature") << "a.webp" << QByteArray(WebpLosslessBytes(5, 5)).replace(20, 1, "\x2e")
                                                  << 0u << 0u;
    QTest::newRow("webp extended, 24-bit canvas") << "a.webp" << WebpExtendedBytes(1u << 24, 70000) << (1u << 24) << 70000u;
    QTest::newRow("webp unknown chunk") << "a.webp" << RiffWebp("ALPH", QByteArray(16, '\1')) << 0u << 0u;

    // The first three HeifItem fields are item id, width and height, and HeifBytes' second
    // argument is the primary item id. A fourth field gives quarter turns (1, 2 and 3 for 90, 180
    // and 270), and -1 appears where later fields are needed without a turn.
    const QList<HeifItem> one{{1, 4032, 3024}};
    QTest::newRow("heic") << "a.heic" << HeifBytes(one, 1) << 4032u << 3024u;
    QTest::newRow("avif") << "a.avif" << HeifBytes(one, 1, {.Brand = "avif"}) << 4032u << 3024u;
    // A quarter turn swaps the sides, so 4032 by 3024 turned by 90 is expected as 3024 by 4032,
    // while the half turn below keeps it.
    QTest::newRow("heif rotated 90") << "a.HEIF" << HeifBytes({{1, 4032, 3024, 1}}, 1) << 3024u << 4032u;
    QTest::newRow("heic rotated 180") << "a.heic" << HeifBytes({{1, 4032, 3024, 2}}, 1) << 4032u << 3024u;
    QTest::newRow("avif rotated 270") << "a.avif" << HeifBytes({{1, 640, 480, 3}}, 1, {.Brand = "avif"}) << 480u << 640u;
    // The rotation belongs to item 2, so primary item 1 keeps 800 by 600.
    QTest::newRow("heic, rotation of another item") << "a.heic" << HeifBytes({{1, 800, 600}, {2, 160, 120, 1}}, 1) << 800u
                                                    << 600u;
    // Item 1 comes first and must be passed over. Primary item 7 is 800 by 600 with three quarter
    // turns, giving 600 by 800.
    QTest::newRow("heic, primary item second") << "a.heic" << HeifBytes({{1, 160, 120}, {7, 800, 600, 3}}, 7) << 600u << 800u;
    // Version 1 pitm and ipma boxes with wide indexes are needed to carry the id 70000, which does
    // not fit in 16 bits.
    QTest::newRow("heic, 32-bit item ids and wide indexes")
        << "a.heic" << HeifBytes({{1, 160, 120}, {70000, 320, 240, 1}}, 70000, {.PitmVersion = 1, .IpmaVersion = 1, .WideIndexes = true})
        << 240u << 320u;
    // The clean aperture cuts the coded picture before it is turned.
    QTest::newRow("heic, clean aperture of an odd width")
        << "a.heic" << HeifBytes({{1, 124, 456, -1, 123, 1, 456, 1}}, 1) << 123u << 456u;
    // The aperture 123 by 455 is cut from 124 by 456 first, and the quarter turn then gives 455 by
    // 123.
    QTest::newRow("avif, clean aperture, then rotated 90")
        << "a.avif" << HeifBytes({{1, 124, 456, 1, 123, 1, 455, 1}}, 1, {.Brand = "avif"}) << 455u << 123u;
    // The aperture width 1279/2 is 639.5 and the height 960/2 is 480, and the row expects 640 by
    // 480.
    QTest::newRow("heic, clean aperture in halves") << "a.heic" << HeifBytes({{1, 640, 480, -1, 1279, 2, 960, 2}}, 1)
                                                    << 640u << 480u;
    QTest::newRow("heic, clean aperture of another item")
        << "a.heic" << HeifBytes({{1, 800, 600}, {2, 160, 120, -1, 100, 1, 100, 1}}, 1) << 800u << 600u;
    // In this and the next two rows the aperture is ignored and the coded 124 by 456 is kept: a
    // zero width, a zero denominator, or a width of 1000 with a negative height.
    QTest::newRow("heic, clean aperture without a size") << "a.heic" << HeifBytes({{1, 124, 456, -1, 0, 1, 456, 1}}, 1)
                                                         << 124u << 456u;
    QTest::newRow("heic, clean aperture, zero denominator")
        << "a.heic" << HeifBytes({{1, 124, 456, -1, 123, 0, 456, 1}}, 1) << 124u << 456u;
    QTest::newRow("heic, clean aperture wider than the picture")
        << "a.heic" << HeifBytes({{1, 124, 456, -1, 1000, 1, -5, 1}}, 1) << 124u << 456u;
    // Only the size is checked, so the many associations must neither stop the search nor hide the
    // primary item.
    QTest::newRow("heic, 226,440 associations") << "a.heic" << HeifManyAssociationsBytes(4032, 3024) << 4032u << 3024u;
    // Primary id 9 names no item, so no size comes back.
    QTest::newRow("heic, no primary item among the associations") << "a.heic" << HeifBytes(one, 9) << 0u << 0u;
    // The three rows from here on keep the size with a 64-bit box size, a size that runs to the
    // end of the file, or 100000 bytes of padding before meta.
    QTest::newRow("heic, 64-bit meta size") << "a.heic" << HeifBytes(one, 1, {.LargeMetaSize = true}) << 4032u << 3024u;
    QTest::newRow("heic, meta to the end") << "a.heic" << HeifBytes(one, 1, {.MetaRunsToEnd = true}) << 4032u << 3024u;
    QTest::newRow("heic, meta past the first read")
        << "a.heic" << HeifBytes(one, 1, {.PaddingBeforeMeta = 100000}) << 4032u << 3024u;
    {
        // These offsets assume the fixture's ftyp box fills the first 24 bytes, as mid(24) further
        // down also does. Bytes 24 to 27 then hold meta's size and bytes 28 to 31 its type.
        QByteArray b = HeifBytes(one, 1);
        b.replace(24, 4, Be32Bytes(quint32(b.size())));  // meta's size, past the end of the file
        QTest::newRow("heic, meta larger than the file") << "a.heic" << b << 0u << 0u;
    }
    QTest::newRow("heic, meta not where its type should be")
        << "a.heic" << QByteArray(HeifBytes(one, 1)).replace(28, 4, "mota") << 0u << 0u;
    // Dropping the first 24 bytes puts meta at the start of the file, and without ftyp first
    // nothing is read.
    QTest::newRow("heic without ftyp first") << "a.heic" << HeifBytes(one, 1).mid(24) << 0u << 0u;

    QTest::newRow("jxl small form") << "a.jxl" << JxlSmallBytes(64, 48) << 64u << 48u;
    QTest::newRow("jxl small form, largest") << "a.jxl" << JxlSmallBytes(256, 256) << 256u << 256u;
    QTest::newRow("jxl large, 9 bits") << "a.jxl" << JxlLargeBytes(500, 300, 0, 0) << 500u << 300u;
    // Going by the row names, the last two JxlLargeBytes arguments select the field width for each
    // side: 0 for 9 bits, 1 for 13, 2 for 18 and 3 for 30.
    QTest::newRow("jxl large, 13 and 18 bits") << "a.jxl" << JxlLargeBytes(8000, 200000, 1, 2) << 8000u << 200000u;
    QTest::newRow("jxl large, 30 bits") << "a.jxl" << JxlLargeBytes(1u << 30, 3, 3, 0) << (1u << 30) << 3u;
    // Orientations 5 to 8 turn the picture by a quarter: decoders show it the other way.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        // For example, orientation 6 on 200 by 104 is expected as 104 by 200, and orientation 3
        // keeps 200 by 104.
        const bool turned = orientation >= 5;
        QTest::addRow("jxl small, orientation %d", orientation)
            << "a.jxl" << JxlSmallBytes(200, 104, orientation) << (turned ? 104u : 200u) << (turned ? 200u : 104u);
    }
    // The fifth JxlLargeBytes argument is the orientation, and it still applies when the
    // codestream sits inside a container.
    QTest::newRow("jxl large, orientation 6, in a container")
        << "a.jxl" << JxlContainerBytes(JxlLargeBytes(200, 100, 0, 0, 6), false) << 100u << 200u;
    QTest::newRow("jxl ratio 1:1") << "a.jxl" << JxlRatioBytes(100, 1, false) << 100u << 100u;
    // JxlRatioBytes takes the height and a ratio index, and the width follows from the ratio,
    // rounded down. 101 at 12:10 is 121.2, expected as 121, and 480 at 4:3 gives 640.
    QTest::newRow("jxl ratio 12:10") << "a.jxl" << JxlRatioBytes(101, 2, false) << 121u << 101u;
    QTest::newRow("jxl ratio 4:3") << "a.jxl" << JxlRatioBytes(480, 3, false) << 640u << 480u;
    QTest::newRow("jxl ratio 3:2") << "a.jxl" << JxlRatioBytes(64, 4, true) << 96u << 64u;
    QTest::newRow("jxl ratio 16:9") << "a.jxl" << JxlRatioBytes(1080, 5, false) << 1920u << 1080u;
    QTest::newRow("jxl ratio 5:4") << "a.jxl" << JxlRatioBytes(1024, 6, false) << 1280u << 1024u;
    QTest::newRow("jxl ratio 2:1") << "a.jxl" << JxlRatioBytes(16, 7, true) << 32u << 16u;
    QTest::newRow("jxl container, jxlc") << "a.jxl" << JxlContainerBytes(JxlLargeBytes(500, 300, 0, 0), false) << 500u << 300u;
    // The boolean selects partial jxlp boxes instead of one jxlc box. Exif and xml boxes come
    // first and must be stepped over.
    QTest::newRow("jxl container, jxlp after other boxes")
        << "a.jxl" << JxlContainerBytes(JxlRatioBytes(1080, 5, false), true, IsoBox("Exif", QByteArray(40, '\0')) + IsoBox("xml ", "<x/>"))
        << 1920u << 1080u;
    QTest::newRow("jxl container, codestream past the first read")
        << "a.jxl" << JxlContainerBytes(JxlSmallBytes(8, 16), false, IsoBox("Exif", QByteArray(70000, '\0'))) << 8u << 16u;
    // mid(2) removes the FF 0A signature from the codestream inside jxlc, and the probe then
    // reports no size.
    QTest::newRow("jxl container, jxlc without signature")
        << "a.jxl" << JxlContainerBytes(JxlSmallBytes(8, 16).mid(2), false) << 0u << 0u;

    // TiffBytes takes big-endian, BigTIFF, width, height and the value type. An optional sixth
    // argument moves the directory further into the file, as in the 20000 row below.
    QTest::newRow("tiff short, little-endian") << "a.tif" << TiffBytes(false, false, 640, 480, TiffValue::Short) << 640u << 480u;
    QTest::newRow("tiff long, big-endian") << "a.tiff" << TiffBytes(true, false, 70000, 100000, TiffValue::Long) << 70000u << 100000u;
    // A width of 5000000000 does not fit in 32 bits, and the row expects no size rather than a
    // cut-down value.
    QTest::newRow("bigtiff long8") << "a.tif" << TiffBytes(false, true, 5000000000ull, 3, TiffValue::Long8) << 0u << 0u;
    QTest::newRow("bigtiff long8 in 32 bits") << "a.tif" << TiffBytes(true, true, 90000, 3, TiffValue::Long8) << 90000u << 3u;
    QTest::newRow("bigtiff short") << "a.tif" << TiffBytes(true, true, 9, 7, TiffValue::Short) << 9u << 7u;
    QTest::newRow("tiff directory past the first read")
        << "a.tif" << TiffBytes(false, false, 12, 34, TiffValue::Long, 20000) << 12u << 34u;
    {
        QByteArray b = TiffBytes(false, false, 12, 34, TiffValue::Short);
        // Bytes 4 to 7 of a classic TIFF header hold the offset of the first directory, and this
        // one points far past the end of the file.
        b.replace(4, 4, Le32Bytes(0xfffffff0u));
        QTest::newRow("tiff directory beyond the file") << "a.tif" << b << 0u << 0u;
    }
    {
        QByteArray b = TiffBytes(false, true, 12, 34, TiffValue::Short);
        // In BigTIFF the first directory offset is the 8-byte field at bytes 8 to 15.
        b.replace(8, 8, Le64Bytes(0xfffffffffffffff0ull));
        QTest::newRow("bigtiff directory beyond any file") << "a.tif" << b << 0u << 0u;
    }
    {
        QByteArray b = TiffBytes(false, false, 12, 34, TiffValue::Short);
        b.replace(8, 2, Le16Bytes(0xffff));  // more entries than the file holds
        // The size is still found, so the entries that are present are read and the inflated count
        // does not cause a failure.
        QTest::newRow("tiff entry count past the end") << "a.tif" << b << 12u << 34u;
    }
    // Changes the byte at offset 2, inside the version number that follows the byte-order mark.
    QTest::newRow("tiff, wrong magic") << "a.tif" << QByteArray(TiffBytes(false, false, 5, 5, TiffValue::Short)).replace(2, 1, "+")
                                       << 0u << 0u;
}

void TestModernKinds::readsCraftedHeaders()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(uint, width);
    QFETCH(uint, height);

    const ImageSize size = ProbeBytes(dir_, name, bytes);
    QCOMPARE(size.Width, width);
    QCOMPARE(size.Height, height);
    QVERIFY(!size.Unreadable);
}

void TestModernKinds::cutFilesGiveNothingOrTheTrueSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("headerEnd");  // a cut before this byte leaves no size

    QTest::newRow("webp lossy") << "a.webp" << WebpLossyBytes(50, 40) << 30;
    QTest::newRow("webp lossless") << "a.webp" << WebpLosslessBytes(50, 40) << 25;
    QTest::newRow("webp extended") << "a.webp" << WebpExtendedBytes(50, 40) << 30;
    const QByteArray heic = HeifBytes({{1, 4032, 3024, 1}}, 1);
    QTest::newRow("heic rotated") << "a.heic" << heic << int(heic.size() - 24);  // all but mdat
    QTest::newRow("avif") << "a.avif" << HeifBytes({{1, 64, 48}}, 1, {.Brand = "avif"}) << 100;
    QTest::newRow("jxl small") << "a.jxl" << JxlSmallBytes(64, 48) << 4;
    QTest::newRow("jxl large") << "a.jxl" << JxlLargeBytes(1u << 30, 1u << 30, 3, 3) << 11;
    QTest::newRow("jxl turned") << "a.jxl" << JxlLargeBytes(1u << 30, 3, 3, 0, 7) << 9;
    const QByteArray jxlc = JxlContainerBytes(JxlLargeBytes(500, 300, 0, 0), false);
    QTest::newRow("jxl container") << "a.jxl" << jxlc << int(jxlc.size() - 8);  // all but the filler
    QTest::newRow("tiff") << "a.tif" << TiffBytes(true, false, 640, 480, TiffValue::Long) << 8 + 2 + 36;
    QTest::newRow("bigtiff") << "a.tif" << TiffBytes(false, true, 640, 480, TiffValue::Long8) << 16 + 8 + 60;
    // 63 is the length of the start tag SvgText builds here. It counts 40 characters through the
    // namespace attribute and its trailing space, 10 for the width, a space, 11 for the height and
    // the closing '>'. Every cut before that '>' must give nothing.
    QTest::newRow("svg") << "a.svg" << SvgText("width=\"10\" height=\"20\"").toUtf8() << 63;
}

// Every prefix of a file, as a file of its own: the probe reports the true size or none.
void TestModernKinds::cutFilesGiveNothingOrTheTrueSize()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, headerEnd);

    const ImageSize whole = ProbeBytes(dir_, name, bytes);
    // The uncut file must have a size, or the loop's idea of the true size would be the empty one
    // and every cut would pass.
    QVERIFY(whole.Width != 0 && whole.Height != 0);
    // Cuts run from zero bytes to one byte short of the whole file, and each one overwrites the
    // same file.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        const ImageSize size = ProbeBytes(dir_, name, bytes.left(cut));
        // Once the header is complete a cut may give the full size, but never a different, partial
        // one.
        QVERIFY2(size == ImageSize{} || size == whole, qPrintable(QString("cut at %1").arg(cut)));
        if (cut < headerEnd)
            QVERIFY2(size == ImageSize{}, qPrintable(QString("cut at %1").arg(cut)));
    }
}

void TestModernKinds::readsSvgRootSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");

    QTest::newRow("px") << SvgText("width=\"100px\" height=\"50px\"") << 100u << 50u;
    QTest::newRow("no unit, single quotes") << SvgText("width='100' height='50'") << 100u << 50u;
    // Units become pixels at 96 per inch. 72pt is one inch, or 96. 6pc is 72pt. 210mm is 793.7,
    // rounded to 794. 1cm is 37.8, rounded to 38.
    QTest::newRow("pt") << SvgText("width=\"72pt\" height=\"36pt\"") << 96u << 48u;
    QTest::newRow("pc") << SvgText("width=\"6pc\" height=\"3pc\"") << 96u << 48u;
    QTest::newRow("mm") << SvgText("width=\"25.4mm\" height=\"210mm\"") << 96u << 794u;
    QTest::newRow("cm") << SvgText("width=\"2.54cm\" height=\"1cm\"") << 96u << 38u;
    QTest::newRow("in") << SvgText("width=\"1in\" height=\".5in\"") << 96u << 48u;
    QTest::newRow("em is 16 px") << SvgText("width=\"2em\" height=\"1.5EM\"") << 32u << 24u;
    QTest::newRow("exponent and sign") << SvgText("width=\"1.23e2\" height=\"+10\"") << 123u << 10u;
    QTest::newRow("exponent with unit") << SvgText("width=\"1E1px\" height=\"5e-1in\"") << 10u << 48u;
    // Halves round away from zero, so 10.5 gives 11 and 10.49 gives 10.
    QTest::newRow("rounds to nearest") << SvgText("width=\"10.5\" height=\"10.49\"") << 11u << 10u;
    QTest::newRow("spaces around") << SvgText("width = \" 30 \"\nheight\t=\t'40'") << 30u << 40u;
    // One length plus a viewBox gives the other side from the viewBox aspect. Width 50 with
    // 200:100 gives a height of 25, and a height of 50mm, about 189 px, gives a width of 378.
    QTest::newRow("width and viewBox") << SvgText("width=\"50\" viewBox=\"0 0 200 100\"") << 50u << 25u;
    QTest::newRow("height and viewBox") << SvgText("height=\"50mm\" viewBox=\"0 0 200 100\"") << 378u << 189u;
    // A percentage counts as missing, so height 30 with a 40:20 viewBox gives width 60.
    QTest::newRow("percent width and viewBox") << SvgText("width=\"100%\" height=\"30\" viewBox=\"0 0 40 20\"") << 60u << 30u;
    QTest::newRow("viewBox alone, commas") << SvgText("viewBox=\"0,0,300,150\"") << 300u << 150u;
    // With both lengths in percent the viewBox size itself is used, rounded, so 24.6 becomes 25.
    QTest::newRow("percentages and viewBox") << SvgText("width=\"100%\" height=\"100%\" viewBox=\"-5 -5 24.6 12\"") << 25u << 12u;
    QTest::newRow("viewBox in any case") << SvgText("VIEWBOX=\"0 0 64 32\"") << 64u << 32u;
    // ex is not among the units read, so the width comes from the viewBox: height 20 at 2:1 gives
    // 40.
    QTest::newRow("unknown unit counts as missing") << SvgText("width=\"3ex\" height=\"20\" viewBox=\"0 0 2 1\"") << 40u << 20u;
    // A single length with no viewBox to supply the other side gives no size.
    QTest::newRow("width alone") << SvgText("width=\"50\"") << 0u << 0u;
    QTest::newRow("percentages alone") << SvgText("width=\"100%\" height=\"100%\"") << 0u << 0u;
    // A viewBox with zero width cancels the size, even the explicit width.
    QTest::newRow("bad viewBox") << SvgText("width=\"50\" viewBox=\"0 0 0 100\"") << 0u << 0u;
    // Only attributes named exactly width and height count, so stroke-width, Width and data-height
    // are ignored. viewBox matches in any case, as the row above shows.
    QTest::newRow("attribute names exact")
        << SvgText("stroke-width=\"7\" Width=\"9\" data-height=\"3\" viewBox=\"0 0 8 4\"") << 8u << 4u;
    // The prolog holds a byte-order mark, a comment containing a decoy svg tag, processing
    // instructions, and a document type whose internal subset has "]>" inside a comment and '>'
    // inside an entity value. The root must still be found after all of them.
    QTest::newRow("prolog skipped")
        << SvgText("width=\"12\" height=\"13\"",
                   "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
                   "<?xml-stylesheet href=\"a.css\"?>\n"
                   "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" "
                   "[ <!ENTITY w \"99\"> <!-- ]> --> <!ENTITY x '>'> ]>\n")
        << 12u << 13u;
    QTest::newRow("entities not resolved")
        << SvgText("width=\"&w;\" height=\"&w;\"", "<!DOCTYPE svg [ <!ENTITY w \"99\"> ]>") << 0u << 0u;
    // Only the root element is measured, so a sized child does not lend the root its size.
    QTest::newRow("child svg not taken") << SvgText("", {}, "<svg width=\"10\" height=\"10\"/>") << 0u << 0u;
    QTest::newRow("child rect not taken") << SvgText("viewBox=\"0 0 30 20\"", {}, "<rect width=\"5\" height=\"5\"/>") << 30u << 20u;
    // A namespace prefix on the root element is accepted.
    QTest::newRow("prefixed root") << "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"8\"/>" << 7u << 8u;
    // The root element must itself be svg, so an svg nested in html gives nothing.
    QTest::newRow("root is not svg") << "<html><svg width=\"10\" height=\"10\"/></html>" << 0u << 0u;
    // A start tag without its '>' and an unquoted value both give no size.
    QTest::newRow("start tag unfinished") << "<svg width=\"10\" height=\"10\"" << 0u << 0u;
    QTest::newRow("value unquoted") << "<svg width=10 height=\"10\">" << 0u << 0u;
    {
        // A root element past the bounded prefix is not looked for.
        const QString comment = "<!--" + QString(70000, 'x') + "-->";
        QTest::newRow("root past the prefix") << SvgText("width=\"10\" height=\"10\"", comment) << 0u << 0u;
    }
}

void TestModernKinds::readsSvgRootSize()
{
    QFETCH(QString, text);
    QFETCH(uint, width);
    QFETCH(uint, height);

    const ImageSize size = ProbeBytes(dir_, "a.svg", text.toUtf8());
    QCOMPARE(size.Width, width);
    QCOMPARE(size.Height, height);
}

// Files that a real XML reader reads: other encodings, character references, a document
// type that holds quotes where the old stepping-over lost its way. What a document
// declares (entities, default attributes) is still never taken for the size.
void TestModernKinds::readsSvgAsAnXmlReaderDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");

    // The declaration names UTF-16, so one text serves every byte order, with or without a
    // byte-order mark.
    const QString plain = SvgText("width=\"120\" height=\"30\"", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");
    const auto utf16 = [](const QString &text, bool bigEndian, bool mark) {
        QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                               mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    QTest::newRow("UTF-16LE with its mark") << utf16(plain, false, true) << 120u << 30u;
    QTest::newRow("UTF-16BE with its mark") << utf16(plain, true, true) << 120u << 30u;
    // Without a mark, the big-endian order has to be recognised from the bytes themselves.
    QTest::newRow("UTF-16BE without a mark") << utf16(plain, true, false) << 120u << 30u;
    // The E9 bytes in a comment and an attribute are not valid UTF-8 on their own, and the row
    // still expects the size.
    QTest::newRow("Latin-1 declared") << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><!-- \xe9t\xe9 -->"
                                                    "<svg width='7' height='9' id='\xe9'/>")
                                      << 7u << 9u;
    // &#49; is '1' and &#x33; is '3', so the values read as 120 and 30.
    QTest::newRow("character reference in width") << SvgText("width=\"&#49;20\" height=\"&#x33;0\"").toUtf8() << 120u << 30u;
    // An apostrophe inside a processing instruction of the internal subset must not be taken as
    // the start of a quoted string.
    QTest::newRow("apostrophe in a processing instruction of the document type")
        << SvgText("width=\"120\" height=\"30\"", "<!DOCTYPE svg [ <?note it's here?> <!ENTITY a \"b\"> ]>\n").toUtf8()
        << 120u << 30u;
    QTest::newRow("apostrophe in a comment of the document type")
        << SvgText("width=\"120\" height=\"30\"", "<!DOCTYPE svg [ <!-- don't --> ]>\n").toUtf8() << 120u << 30u;
    QTest::newRow("namespace from an entity, size written out")
        << SvgText("width=\"120\" height=\"30\" xmlns:x=\"&ns;\"", "<!DOCTYPE svg [ <!ENTITY ns \"http://x/\"> ]>\n").toUtf8()
        << 120u << 30u;
    // The width that comes from an entity is not used, so height 30 at the viewBox's 8:2 gives
    // 120.
    QTest::newRow("width from an entity") << SvgText("width=\"&w;\" height=\"30\" viewBox=\"0 0 8 2\"",
                                                     "<!DOCTYPE svg [ <!ENTITY w \"99\"> ]>\n")
                                                 .toUtf8()
                                          << 120u << 30u;
    // The ATTLIST defaults of 99 by 99 are not used, and the viewBox gives 40 by 20.
    QTest::newRow("default attributes of the document type")
        << SvgText("viewBox=\"0 0 40 20\"", "<!DOCTYPE svg [ <!ATTLIST svg width CDATA \"99\" height CDATA \"99\"> ]>\n").toUtf8()
        << 40u << 20u;
    // The external entity is not used for the size, and with no viewBox nothing is left to give
    // one.
    QTest::newRow("external entity") << SvgText("width=\"&w;\" height=\"&w;\"",
                                                "<!DOCTYPE svg [ <!ENTITY w SYSTEM \"file:///etc/hostname\"> ]>\n")
                                            .toUtf8()
                                     << 0u << 0u;
}

void TestModernKinds::readsSvgAsAnXmlReaderDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, width);
    QFETCH(uint, height);

    const ImageSize size = ProbeBytes(dir_, "a.svg", bytes);
    QCOMPARE(size.Width, width);
    QCOMPARE(size.Height, height);
}

void TestModernKinds::formatComesFromTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");

    // Extension matching ignores case and the folder part, so "x/a.WebP" is WebP while "x.svg/a"
    // has no extension in its last component.
    QTest::newRow("webp") << "x/a.WebP" << int(ModernFormat::Webp);
    // avif, heic and heif all map to one Heif kind, and which one it is comes from the file's
    // brand.
    QTest::newRow("avif") << "a.avif" << int(ModernFormat::Heif);
    QTest::newRow("heic") << "a.HEIC" << int(ModernFormat::Heif);
    QTest::newRow("heif") << "a.heif" << int(ModernFormat::Heif);
    QTest::newRow("jxl") << "a.jxl" << int(ModernFormat::Jxl);
    QTest::newRow("tif") << "a.tif" << int(ModernFormat::Tiff);
    QTest::newRow("tiff") << "a.TIFF" << int(ModernFormat::Tiff);
    QTest::newRow("svg") << "a.svg" << int(ModernFormat::Svg);
    QTest::newRow("svgz is not read") << "a.svgz" << int(ModernFormat::None);
    QTest::newRow("png is not one of them") << "a.png" << int(ModernFormat::None);
    QTest::newRow("dot in a folder name") << "x.svg/a" << int(ModernFormat::None);
    QTest::newRow("no extension") << "webp" << int(ModernFormat::None);
}

void TestModernKinds::formatComesFromTheExtension()
{
    QFETCH(QString, name);
    QFETCH(int, format);

    // The table holds the format as an int, so the returned enum is converted the same way before
    // comparing.
    QCOMPARE(int(ModernFormatOfName(name.toStdString())), format);
}

void TestModernKinds::readFailureSaysSo()
{
    // A folder opens but cannot be read: the one read failure a test can make at will.
    const int fd = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory opens with O_DIRECTORY, and read calls on it fail, which gives a read error on
    // demand.
    QVERIFY(fd >= 0);
    // A bare extension is enough of a name. Each of these kinds must still return its format and
    // reset the size to zero with Unreadable set.
    for (const char *extension : {".webp", ".avif", ".jxl", ".tif", ".svg"}) {
        ImageSize size{1, 1, false};
        QVERIFY(ProbeModernKind(fd, extension, size) != ModernFormat::None);
        QCOMPARE(size, (ImageSize{0, 0, true}));
    }
    // For a name outside these kinds the probe returns None, and the size passed in must come back
    // unchanged.
    ImageSize untouched{1, 2, false};
    QCOMPARE(ProbeModernKind(fd, "a.png", untouched), ModernFormat::None);
    QCOMPARE(untouched, (ImageSize{1, 2, false}));
    ::close(fd);
}

// QTEST_GUILESS_MAIN provides a main with a QCoreApplication, which is enough for QProcess and
// file work without a display.
QTEST_GUILESS_MAIN(TestModernKinds)
#include "tst_modernkinds.moc"
