// quillet-scan's operands: files and folders mixed, a list of names (--files-from), whole
// trees (--tree) and the reader chosen by content (--by-content).
#include <QtTest>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ImageProbe.h"
#include "tests/probe/ModernFixtures.h"
#include "tests/support/ScanRun.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

QList<QByteArray> Lines(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> SortedLines(const QByteArray &text)
{
    QList<QByteArray> lines = Lines(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

QByteArray Bytes(const std::string &text) { return QByteArray::fromStdString(text); }

QByteArray SvgBytes(int width, int height)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\"/>\n")
        .arg(width)
        .arg(height)
        .toUtf8();
}

}  // namespace

class TestScanOperands : public QObject {
    Q_OBJECT

private slots:
    // Files and folders in any mix, each in its place; a file of no listed kind gives no
    // row; a missing operand and one that is no regular file are named on stderr, the
    // rest still listed, and the run ends with 1.
    void mixedOperandsKeepTheirOrder()
    {
        Scratch dir;
        const std::string a = dir.Write("a.png", PngBytes(3, 2));
        const std::string pics = dir.MakeFolder("pics");
        dir.Write("pics/b.gif", GifBytes(5, 6));
        dir.Write("pics/notes.txt", "x");
        const std::string c = dir.Write("c, \"odd\".JPG", JpegBytes(8, 9));
        const std::string text = dir.Write("readme.txt", "x");
        const std::string fifo = dir.Path("pipe.png");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);

        ScanOutput r = RunQuilletScan({c, pics, dir.Path("missing.png"), text, fifo, a});
        QCOMPARE(r.Status, 1);
        QCOMPARE(Lines(r.Out), (QList<QByteArray>{"JPG\t8\t9\t" + Bytes(c), "GIF\t5\t6\t" + Bytes(pics) + "/b.gif",
                                                  "PNG\t3\t2\t" + Bytes(a)}));
        QCOMPARE(Lines(r.Err), (QList<QByteArray>{
                                   "quillet-scan: cannot read \"" + Bytes(dir.Path("missing.png")) +
                                       "\": No such file or directory",
                                   "quillet-scan: cannot read \"" + Bytes(fifo) + "\": not a regular file or folder",
                               }));

        // One folder alone keeps its names bare, as ever; --filter holds for files too.
        QCOMPARE(RunQuilletScan({pics}).Out, QByteArray("GIF\t5\t6\tb.gif\n"));
        r = RunQuilletScan({"--filter", "gif", a, pics, c});
        QCOMPARE(r.Status, 0);
        QCOMPARE(r.Out, "GIF\t5\t6\t" + Bytes(pics) + "/b.gif\n");

        // --count adds up every operand; --sort orders all the rows together.
        r = RunQuilletScan({"--count", "--sort", "width", a, pics});
        QVERIFY(r.Out.startsWith("PNG\t3\t2\t" + Bytes(a) + "\nGIF\t5\t6\t" + Bytes(pics) + "/b.gif\n\n"));
        QVERIFY(r.Out.contains("\nFiles seen\t3\nRows\t2\n"));
    }

    // An unreadable folder among others: a warning, the others listed, exit 1.
    void unreadableFolderAmongOthers()
    {
        Scratch dir;
        const std::string a = dir.Write("a.bmp", BmpBytes(4, 5));
        const std::string closed = dir.MakeFolder("closed");
        dir.Write("closed/x.png", PngBytes(1, 1));
        QCOMPARE(::chmod(closed.c_str(), 0), 0);
        ScanOutput r;
        {
            AsUnprivilegedUser user;
            r = RunQuilletScan({closed, a});
        }
        ::chmod(closed.c_str(), 0755);
        if (::geteuid() != 0 && r.Status == 0)
            QSKIP("this user can read a folder of mode 000");
        QCOMPARE(r.Status, 1);
        QCOMPARE(r.Out, "BMP\t4\t5\t" + Bytes(a) + "\n");
        QCOMPARE(r.Err, "quillet-scan: cannot read \"" + Bytes(closed) + "\": Permission denied\n");
    }

    // --files-from: one name a line, or NUL-ended with -0 (where a name may hold a
    // newline); the operands come first, the list after them.
    void filesFromAList()
    {
        Scratch dir;
        const std::string a = dir.Write("a.png", PngBytes(3, 2));
        const std::string odd = dir.Write("two\nlines.gif", GifBytes(7, 7));
        const std::string pics = dir.MakeFolder("pics");
        dir.Write("pics/b.ico", IcoBytes(16, 16));
        const std::string lines = dir.Write("list.txt", Bytes(pics + "\n\n" + a + "\n"));
        const std::string nul = dir.Write("list.nul", Bytes(odd + '\0' + pics + '\0'));

        ScanOutput r = RunQuilletScan({"--files-from", lines});
        QCOMPARE(r.Status, 0);
        QCOMPARE(Lines(r.Out), (QList<QByteArray>{"ICO\t16\t16\t" + Bytes(pics) + "/b.ico", "PNG\t3\t2\t" + Bytes(a)}));

        r = RunQuilletScan({"-0", "--files-from=" + nul, a});
        QCOMPARE(r.Status, 0);
        QCOMPARE(r.Out, Bytes("PNG\t3\t2\t" + a + '\0' + "GIF\t7\t7\t" + odd + '\0' + "ICO\t16\t16\t" + pics +
                              "/b.ico" + '\0'));

        r = RunQuilletScan({"--files-from", dir.Path("no-list")});
        QCOMPARE(r.Status, 2);
        QVERIFY(r.Err.startsWith("quillet-scan: cannot read the list"));

        // "-": standard input, as find -print0 | quillet-scan -0 --files-from - reads it.
        QProcess process;
        process.start(QStringLiteral(QUILLET_SCAN_PATH), {"-0", "--files-from", "-", "--format", "csv"});
        QVERIFY(process.waitForStarted());
        process.write(Bytes(odd + '\0' + a + '\0'));
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(),
                 Bytes("kind,width,height,path\r\nGIF,7,7,\"" + odd + "\"\r\nPNG,3,2,\"" + a + "\"\r\n"));
    }

    // --tree: every image of the tree, named below the operand, depth first (a folder's
    // files come together, before what follows the folder in its parent); hidden
    // folders are entered, links to folders are not followed; the same files as the
    // statistics by folders count.
    void treeListsEveryFile()
    {
        Scratch dir;
        const std::string top = dir.MakeFolder("top");
        dir.Write("top/a.png", PngBytes(1, 2));
        dir.MakeFolder("top/one");
        dir.Write("top/one/b.gif", GifBytes(3, 4));
        dir.Write("top/one/c.gif", GifBytes(5, 6));
        dir.MakeFolder("top/one/deep");
        dir.Write("top/one/deep/d.bmp", BmpBytes(7, 8));
        dir.MakeFolder("top/.hidden");
        dir.Write("top/.hidden/e.ico", IcoBytes(32, 32));
        dir.MakeFolder("top/tab\there");
        dir.Write("top/tab\there/f.png", PngBytes(9, 9));
        dir.MakeFolder("elsewhere");
        dir.Write("elsewhere/g.png", PngBytes(10, 10));
        QCOMPARE(::symlink(dir.Path("elsewhere").c_str(), dir.Path("top/link").c_str()), 0);

        ScanOutput r = RunQuilletScan({"--tree", top});
        QCOMPARE(r.Status, 0);
        const QList<QByteArray> rows = Lines(r.Out);
        QList<QByteArray> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (QList<QByteArray>{"BMP\t7\t8\tone/deep/d.bmp", "GIF\t3\t4\tone/b.gif", "GIF\t5\t6\tone/c.gif",
                                            "ICO\t32\t32\t.hidden/e.ico", "PNG\t1\t2\ta.png",
                                            "PNG\t9\t9\ttab\\there/f.png"}));
        // Depth first: the rows of one/ and of one/deep/ form one block.
        auto at = [&](const char *name) {
            return std::find_if(rows.begin(), rows.end(), [&](const QByteArray &row) { return row.endsWith(name); }) -
                   rows.begin();
        };
        QCOMPARE(std::abs(at("one/b.gif") - at("one/c.gif")) + std::abs(at("one/c.gif") - at("one/deep/d.bmp")) +
                     std::abs(at("one/b.gif") - at("one/deep/d.bmp")),
                 4);

        // As many rows as the statistics by folders find.
        const ScanOutput stats = RunQuilletScan({"--recursive", top});
        QVERIFY(stats.Out.contains("\nFound for processing\t6\n"));

        // Several trees: each row names its operand; with --sort and --count too.
        r = RunQuilletScan({"--tree", "--sort=name", "--count", dir.Path("elsewhere"), top});
        QCOMPARE(r.Status, 0);
        // (by the file's name, as the main list sorts, whatever its folder)
        QVERIFY(r.Out.startsWith("PNG\t1\t2\t" + Bytes(top) + "/a.png\nGIF\t3\t4\t" + Bytes(top) + "/one/b.gif\n"));
        QVERIFY(r.Out.contains("PNG\t10\t10\t" + Bytes(dir.Path("elsewhere")) + "/g.png\n"));
        QVERIFY(r.Out.contains("\nRows\t7\n"));

        // A subfolder that cannot be opened: named, the rest listed, exit 1.
        QCOMPARE(::chmod(dir.Path("top/one").c_str(), 0), 0);
        {
            AsUnprivilegedUser user;
            r = RunQuilletScan({"--tree", top});
        }
        ::chmod(dir.Path("top/one").c_str(), 0755);
        if (::geteuid() == 0 || r.Status != 0) {
            QCOMPARE(r.Status, 1);
            QCOMPARE(r.Err, "quillet-scan: cannot read \"" + Bytes(top) + "/one/\"\n");
            QCOMPARE(Lines(r.Out).size(), 3);
        }
    }

    // The kind each signature shows, whatever the name says.
    void kindOfContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::newRow("ICO") << IcoBytes(48, 48) << int(ikIco) << 48u << 48u;
        QByteArray cursor = IcoBytes(32, 32);
        cursor[2] = 2;
        QTest::newRow("CUR") << cursor << int(ikCur) << 32u << 32u;
        QTest::newRow("BMP") << BmpBytes(30, 20) << int(ikBmp) << 30u << 20u;
        QTest::newRow("GIF 87a") << GifBytes(11, 12, "87a") << int(ikGif) << 11u << 12u;
        QTest::newRow("JPEG") << JpegBytes(40, 30) << int(ikJpg) << 40u << 30u;
        QTest::newRow("progressive JPEG") << JpegBytes(41, 31, true) << int(ikJpg) << 41u << 31u;
        QTest::newRow("PNG") << PngBytes(70000, 3) << int(ikPng) << 70000u << 3u;
        QTest::newRow("EMF") << EmfBytes(0, 0, 2540, 1270) << int(ikEmf) << 96u << 48u;
        QTest::newRow("WMF") << WmfBytes(0, 0, 192, 96, 96) << int(ikWmf) << 192u << 96u;
        QTest::newRow("WEBP") << WebpLosslessBytes(13, 14) << int(ikWebp) << 13u << 14u;
        QTest::newRow("AVIF") << HeifBytes({{1, 15, 16}}, 1, HeifLayout{"avif"}) << int(ikAvif) << 15u << 16u;
        QTest::newRow("HEIC") << HeifBytes({{1, 17, 18}}, 1) << int(ikHeic) << 17u << 18u;
        QTest::newRow("JXL") << JxlSmallBytes(64, 32) << int(ikJxl) << 64u << 32u;
        QTest::newRow("JXL container") << JxlContainerBytes(JxlSmallBytes(24, 16), false) << int(ikJxl) << 24u << 16u;
        QTest::newRow("TIFF") << TiffBytes(false, false, 19, 20, TiffValue::Short) << int(ikTif) << 19u << 20u;
        QTest::newRow("BigTIFF") << TiffBytes(true, true, 21, 22, TiffValue::Long) << int(ikTif) << 21u << 22u;
        QTest::newRow("SVG") << SvgBytes(30, 20) << int(ikSvg) << 30u << 20u;
        QTest::newRow("SVG after a document type") << QByteArray("\xEF\xBB\xBF<!DOCTYPE svg [ <!ENTITY a \"b\"> ]>\n<svg width=\"5\" height=\"6\">")
                                                   << int(ikSvg) << 5u << 6u;
        QTest::newRow("HTML holding an svg") << QByteArray("<!DOCTYPE html><html><body><svg width=\"5\" height=\"6\">")
                                             << int(ikNone) << 0u << 0u;
        QTest::newRow("unclosed comment") << QByteArray("<!-- <svg width=\"5\" height=\"6\">") << int(ikNone) << 0u << 0u;
        QTest::newRow("empty") << QByteArray() << int(ikNone) << 0u << 0u;
        QTest::newRow("short BMP") << QByteArray("BM") << int(ikNone) << 0u << 0u;
    }
    void kindOfContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QCOMPARE(int(KindOfContent(reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()))),
                 kind);

        // Probed under a name of another kind (or none): the content's kind and size.
        Scratch dir;
        for (const char *name : {"wrong.png", "wrong.gif", "no-extension"}) {
            const std::string path = dir.Write(name, bytes);
            ImageSize size;
            const ImageKind byContent = ProbeImageSizeAt(AT_FDCWD, path.c_str(), size, ProbeTarget::AnyName,
                                                         ProbeRule::ByContent);
            if (kind == ikNone) {
                QCOMPARE(byContent, KindOfName(name));
                continue;
            }
            QCOMPARE(int(byContent), kind);
            QCOMPARE(size, (ImageSize{width, height, false}));
        }
    }

    // The command: a JPEG named .png lists as JPG with its size by content, PNG 0 0 by
    // name; one format under its other extension keeps it; a FILE operand of no listed
    // extension is listed when its bytes show a kind; bytes of no kind keep the name's.
    void byContentInTheListing()
    {
        Scratch dir;
        const std::string pics = dir.MakeFolder("pics");
        dir.Write("pics/photo.png", JpegBytes(40, 30));
        dir.Write("pics/photo.jpeg", JpegBytes(41, 31));
        dir.Write("pics/broken.png", "short");
        dir.Write("pics/modern.gif", WebpLosslessBytes(13, 14));
        const std::string bare = dir.Write("download", PngBytes(5, 5));
        const std::string text = dir.Write("notes", "hello");

        ScanOutput r = RunQuilletScan({pics});
        QCOMPARE(SortedLines(r.Out), (QList<QByteArray>{"GIF\t0\t0\tmodern.gif", "JPEG\t41\t31\tphoto.jpeg",
                                                        "PNG\t0\t0\tbroken.png", "PNG\t0\t0\tphoto.png"}));
        r = RunQuilletScan({"--by-content", "--count", pics, bare, text});
        QCOMPARE(r.Status, 0);
        const QByteArray rows = r.Out.left(r.Out.indexOf("\n\n") + 1);
        const QByteArray in = Bytes(pics + "/");
        QCOMPARE(SortedLines(rows), (QList<QByteArray>{"JPEG\t41\t31\t" + in + "photo.jpeg", "JPG\t40\t30\t" + in + "photo.png",
                                                       "PNG\t0\t0\t" + in + "broken.png", "PNG\t5\t5\t" + Bytes(bare),
                                                       "WEBP\t13\t14\t" + in + "modern.gif"}));
        // A kind beyond the eight counts where content found it.
        QVERIFY(r.Out.contains("\nKind JPG\t1\nKind JPEG\t1\nKind PNG\t2\n"));
        QVERIFY(r.Out.contains("\nKind WEBP\t1\n"));

        // The statistics by folders read by content too.
        r = RunQuilletScan({"--recursive", "--by-content", "--filter=png", pics});
        QVERIFY(r.Out.endsWith("\n2\t\t\t\tJ\t\tP\t\t\t..\n"));
    }
};

QTEST_GUILESS_MAIN(TestScanOperands)
#include "tst_scanoperands.moc"
