/*
 * Checks how a file's kind and pixel size are read, with the kind first taken from the file's
 * extension. Each case writes bytes built by the TestFiles helpers into a Scratch folder and calls
 * ProbeImageSize, which returns the kind and fills an ImageSize. The cases cover each format's
 * header rules, cut-off files, entries that are not regular files, files that cannot be opened or
 * read, and LoadPictureSize used on its own for a JPEG.
 */
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/ImageProbe.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

// Registering ImageKind as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(quillet::ImageKind)

class TestImageProbe : public QObject {
    Q_OBJECT

private slots:
    void probesHeaders_data();
    void probesHeaders();
    void truncatedHeadersKeepTheKind_data();
    void truncatedHeadersKeepTheKind();
    void readsNoFileThatIsNotRegular();
    void unopenableFileKeepsItsKindAndSaysSo();
    void readFailureKeepsItsKindAndSaysSo();
    void kindComesFromTheExtension_data();
    void kindComesFromTheExtension();
    void fallbackAloneMeasuresAJpeg();
};

void TestImageProbe::probesHeaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ImageKind>("kind");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");

    QTest::newRow("icon 16x32") << "a.ico" << IcoBytes(16, 32) << ikIco << 16u << 32u;
    // A width or height byte of 0 in an icon directory entry means 256.
    QTest::newRow("icon byte 0 is 256") << "a.ico" << IcoBytes(0, 0) << ikIco << 256u << 256u;
    QTest::newRow("cursor") << "a.CUR" << IcoBytes(32, 32) << ikCur << 32u << 32u;
    QTest::newRow("bitmap") << "a.bmp" << BmpBytes(640, 480) << ikBmp << 640u << 480u;
    // Bitmap sizes are not cut to 16 bits: a width of 65536 + 7 comes back as 65543.
    QTest::newRow("bitmap wider than 16 bits") << "a.bmp" << BmpBytes(65536 + 7, 3) << ikBmp << 65543u << 3u;
    // A negative height marks a top-down bitmap, and the probe reports its magnitude, 20.
    QTest::newRow("bitmap top-down") << "a.bmp" << BmpBytes(10, -20) << ikBmp << 10u << 20u;
    QTest::newRow("bitmap core header") << "a.bmp" << BmpCoreBytes(12, 34) << ikBmp << 12u << 34u;
    // With the BM signature gone the extension still sets the kind, but no size is read.
    QTest::newRow("bitmap without BM") << "a.bmp" << QByteArray(BmpBytes(5, 5)).replace(0, 2, "XX") << ikBmp << 0u << 0u;
    QTest::newRow("gif 89a") << "a.gif" << GifBytes(300, 200) << ikGif << 300u << 200u;
    QTest::newRow("gif 87a") << "a.GIF" << GifBytes(300, 200, "87a") << ikGif << 300u << 200u;
    QTest::newRow("png") << "a.png" << PngBytes(1234, 567) << ikPng << 1234u << 567u;
    QTest::newRow("png above 16 bits") << "a.png" << PngBytes(70000, 100000) << ikPng << 70000u << 100000u;
    // Bytes 12 to 15 hold the first chunk's type. When it is not IHDR the size stays at zero while
    // the kind stays PNG.
    QTest::newRow("png first chunk not IHDR")
        << "x.png" << QByteArray(PngBytes(5, 5)).replace(12, 4, "IDAT") << ikPng << 0u << 0u;
    QTest::newRow("jpg walk, upper-case name") << "PHOTO.JPG" << JpegMarkersBytes(321, 123) << ikJpg << 321u << 123u;
    QTest::newRow("jpg real baseline") << "photo.jpg" << JpegBytes(40, 30) << ikJpg << 40u << 30u;
    QTest::newRow("jpg progressive via fallback") << "p.jpg" << JpegBytes(33, 17, true) << ikJpg << 33u << 17u;
    QTest::newRow("jpeg always via fallback") << "photo.jpeg" << JpegBytes(50, 20) << ikJpeg << 50u << 20u;
    // Unlike the bitmap and PNG rows, a JPEG whose content does not parse gives ikNone rather than
    // the kind of its extension.
    QTest::newRow("jpg that is a png") << "fake.jpg" << PngBytes(5, 5) << ikNone << 0u << 0u;
    QTest::newRow("jpeg that is garbage") << "junk.jpeg" << QByteArray("not a picture") << ikNone << 0u << 0u;
    {
        // Fill bytes and a restart marker before the frame header are stepped over.
        QByteArray b = JpegMarkersBytes(77, 66);
        b.insert(2, QByteArray::fromHex("FFFFFFD0"));
        QTest::newRow("jpg fill bytes and restart marker") << "f.jpg" << b << ikJpg << 77u << 66u;
    }
    // EMF frames are in hundredths of a millimetre, so 2540 is one inch, which is 96 pixels at 96
    // dpi, and 1270 gives 48.
    QTest::newRow("emf frame at 96 dpi") << "a.emf" << EmfBytes(0, 0, 2540, 1270) << ikEmf << 96u << 48u;
    // A frame 3000 by 26 units across works out to 113.4 by 0.98 pixels, which round to 113 and 1.
    QTest::newRow("emf frame rounds") << "a.emf" << EmfBytes(100, 100, 100 + 3000, 100 + 26) << ikEmf << 113u << 1u;
    // With a zero frame the bounds decide, counted inclusively: 109 - 10 + 1 = 100 and 69 - 20 + 1
    // = 50.
    QTest::newRow("emf empty frame uses bounds")
        << "a.emf" << EmfBytes(0, 0, 0, 0, 10, 20, 109, 69) << ikEmf << 100u << 50u;
    QTest::newRow("emf without signature")
        << "a.emf" << QByteArray(EmfBytes(0, 0, 2540, 2540)).replace(40, 4, "XEMF") << ikNone << 0u << 0u;
    // The placeable header's units per inch scale the box, so 1440 by 720 at 1440 per inch is 96
    // by 48.
    QTest::newRow("wmf placeable 1440 per inch") << "a.wmf" << WmfBytes(0, 0, 1440, 720, 1440) << ikWmf << 96u << 48u;
    // Only the box's extent counts: -500 to 500 at 1000 per inch is one inch, or 96 pixels each
    // way.
    QTest::newRow("wmf negative origin") << "a.WMF" << WmfBytes(-500, -500, 500, 500, 1000) << ikWmf << 96u << 96u;
    QTest::newRow("wmf bad checksum") << "a.wmf" << WmfBytes(0, 0, 1440, 720, 1440, false) << ikNone << 0u << 0u;
    // Dropping the first 22 bytes removes the placeable header, and without it no kind is
    // reported.
    QTest::newRow("wmf without placeable header")
        << "a.wmf" << WmfBytes(0, 0, 10, 10, 96).mid(22) << ikNone << 0u << 0u;
    // Valid PNG bytes give ikNone under a name with no extension or an unknown one, because the
    // kind comes from the name.
    QTest::newRow("no extension") << "README" << PngBytes(5, 5) << ikNone << 0u << 0u;
    QTest::newRow("unknown extension") << "a.xcf" << PngBytes(5, 5) << ikNone << 0u << 0u;
}

void TestImageProbe::probesHeaders()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(ImageKind, kind);
    QFETCH(uint, width);
    QFETCH(uint, height);
    Scratch dir;
    std::string path = dir.Write(name.toStdString(), bytes);
    // The size starts at 9x9 and unreadable, so each row proves the probe overwrites every field
    // and clears Unreadable, even when it returns ikNone.
    ImageSize size{9, 9, true};
    QCOMPARE(ProbeImageSize(path, size), kind);
    QCOMPARE(size.Width, width);
    QCOMPARE(size.Height, height);
    QVERIFY(!size.Unreadable);
}

void TestImageProbe::truncatedHeadersKeepTheKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("needed");  // shortest prefix that is measured
    QTest::addColumn<ImageKind>("kindWhenShort");

    // When cut short, the ICO, BMP, GIF and PNG rows keep their extension's kind, while the JPEG,
    // EMF and WMF rows report ikNone until their header is complete.
    QTest::newRow("ico") << "a.ico" << IcoBytes(16, 16) << 22 << ikIco;
    QTest::newRow("bmp") << "a.bmp" << BmpBytes(16, 16) << 54 << ikBmp;
    QTest::newRow("gif") << "a.gif" << GifBytes(16, 16) << 13 << ikGif;
    QTest::newRow("png") << "a.png" << PngBytes(16, 16) << 24 << ikPng;
    // A cut frame header leaves the walk empty; libjpeg then refuses the file.
    QTest::newRow("jpg") << "a.jpg" << JpegMarkersBytes(16, 16) << 29 << ikNone;
    QTest::newRow("emf") << "a.emf" << EmfBytes(0, 0, 423, 423) << 88 << ikNone;
    QTest::newRow("wmf") << "a.wmf" << WmfBytes(0, 0, 16, 16, 96) << 22 << ikNone;
}

void TestImageProbe::truncatedHeadersKeepTheKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, needed);
    QFETCH(ImageKind, kindWhenShort);
    Scratch dir;
    ImageSize fullSize;
    // The whole file is probed under its own name so that each measured prefix can be compared
    // with its kind.
    const ImageKind fullKind = ProbeImageSize(dir.Write("full_" + name.toStdString(), bytes), fullSize);
    // Every prefix from empty to four bytes past the needed length, capped at the file size, is
    // written over the same name. Every file here is 16x16, so a 16x16 result means the prefix was
    // measured.
    for (int length = 0; length <= needed + 4 && length <= bytes.size(); ++length) {
        ImageSize size;
        ImageKind kind = ProbeImageSize(dir.Write(name.toStdString(), bytes.left(length)), size);
        const bool measured = size.Width == 16 && size.Height == 16;
        QVERIFY2(measured == (length >= needed), qPrintable(QString("length %1").arg(length)));
        if (!measured) {
            QCOMPARE(kind, kindWhenShort);
            // An unmeasured prefix leaves the size fully zeroed and not marked unreadable.
            QCOMPARE(size, ImageSize{});
        } else {
            QCOMPARE(kind, fullKind);
        }
    }
}

void TestImageProbe::readsNoFileThatIsNotRegular()
{
    Scratch dir;
    dir.MakeFolder("folder.png");
    QCOMPARE(::mkfifo(dir.Path("pipe.png").c_str(), 0644), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string socketPath = dir.Path("s.gif");
    // sun_path is a fixed array, so the scratch path must fit with its terminating NUL before
    // strcpy copies it.
    QVERIFY(socketPath.size() < sizeof addr.sun_path);
    std::strcpy(addr.sun_path, socketPath.c_str());
    QCOMPARE(::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    QCOMPARE(::symlink("nowhere.png", dir.Path("dangling.png").c_str()), 0);
    QCOMPARE(::symlink("loop2.png", dir.Path("loop1.png").c_str()), 0);
    QCOMPARE(::symlink("loop1.png", dir.Path("loop2.png").c_str()), 0);
    // Through this link the probe meets a character device that yields endless zeros, and it is
    // still refused like the other entries that are not regular files.
    QCOMPARE(::symlink("/dev/zero", dir.Path("zero.bmp").c_str()), 0);

    for (const char *name : {"folder.png", "pipe.png", "s.gif", "dangling.png", "loop1.png", "zero.bmp", "missing.png"}) {
        ImageSize size;
        // Every entry here gives ikNone with a zeroed size and no unreadable flag, unlike a
        // regular file that fails to open.
        QCOMPARE(ProbeImageSize(dir.Path(name), size), ikNone);
        QCOMPARE(size, ImageSize{});
    }
    ::close(sock);

    // A link to a picture is probed like the picture.
    dir.Write("real.gif", GifBytes(7, 8));
    QCOMPARE(::symlink("real.gif", dir.Path("link.gif").c_str()), 0);
    ImageSize size;
    // The link is followed, so the kind and size are those of real.gif.
    QCOMPARE(ProbeImageSize(dir.Path("link.gif"), size), ikGif);
    QCOMPARE(size, (ImageSize{7, 8, false}));
}

void TestImageProbe::unopenableFileKeepsItsKindAndSaysSo()
{
    Scratch dir;
    std::string path = dir.Write("locked.png", PngBytes(10, 10));
    std::string jpeg = dir.Write("locked.jpeg", JpegBytes(8, 8));
    ::chmod(path.c_str(), 0);
    ::chmod(jpeg.c_str(), 0);
    // Mode bits alone do not stop a privileged process from opening a file, so the probes run
    // while an unprivileged user is in effect.
    AsUnprivilegedUser user;
    ImageSize size;
    QCOMPARE(ProbeImageSize(path, size), ikPng);
    // An unopenable file keeps its extension's kind and reports 0x0 with Unreadable set. The .jpeg
    // file below behaves the same way.
    QCOMPARE(size, (ImageSize{0, 0, true}));
    QCOMPARE(ProbeImageSize(jpeg, size), ikJpeg);
    QCOMPARE(size, (ImageSize{0, 0, true}));
}

void TestImageProbe::readFailureKeepsItsKindAndSaysSo()
{
    // Reading a process's memory at address 0 fails with an I/O error, although the
    // file is regular and opens.
    Scratch dir;
    std::string link = dir.Path("memory.gif");
    QCOMPARE(::symlink("/proc/self/mem", link.c_str()), 0);
    ImageSize size;
    ImageKind kind = ProbeImageSize(link, size);
    // Where the link does not get this far, the I/O-error case is not reached, so the test is
    // skipped rather than failed.
    if (kind == ikNone)
        QSKIP("/proc/self/mem cannot be opened here");
    QCOMPARE(kind, ikGif);
    QCOMPARE(size, (ImageSize{0, 0, true}));
}

void TestImageProbe::kindComesFromTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ImageKind>("kind");
    QTest::newRow("lower") << "a.png" << ikPng;
    QTest::newRow("mixed") << "A.JpEg" << ikJpeg;
    QTest::newRow("last dot counts") << "photo.small.jpg" << ikJpg;
    // Only the last path component is looked at, so a dot in a folder name gives no extension.
    QTest::newRow("dot in folder only") << "/pics.png/readme" << ikNone;
    QTest::newRow("trailing dot") << "a." << ikNone;
    QTest::newRow("longer extension") << "a.pngx" << ikNone;
    QTest::newRow("wmf") << "x.WMF" << ikWmf;
}

void TestImageProbe::kindComesFromTheExtension()
{
    QFETCH(QString, name);
    QFETCH(ImageKind, kind);
    QCOMPARE(KindOfName(name.toStdString()), kind);
}

void TestImageProbe::fallbackAloneMeasuresAJpeg()
{
    Scratch dir;
    std::string path = dir.Write("x.jpg", JpegBytes(21, 13, true));
    // LoadPictureSize takes the kind in and gives it back. It keeps ikJpg after measuring the
    // progressive file and sets ikNone when the file is missing.
    ImageKind kind = ikJpg;
    ImageSize size;
    LoadPictureSize(path, kind, size);
    QCOMPARE(kind, ikJpg);
    QCOMPARE(size, (ImageSize{21, 13, false}));
    // The kind is reset to ikJpg so that the missing-file call starts from the same input as the
    // first call.
    kind = ikJpg;
    LoadPictureSize(dir.Path("missing.jpg"), kind, size);
    QCOMPARE(kind, ikNone);
}

QTEST_GUILESS_MAIN(TestImageProbe)
#include "tst_imageprobe.moc"
