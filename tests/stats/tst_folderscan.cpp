// The statistics-by-folders scan over a tree written by the test: counts per group and
// size class, one row per folder entered with its groups and images, read errors,
// hidden folders, links and loops not followed, a stopped scan, a filter, deep folders
// whose keys stay whole, and the elapsed-time text.

#include <QtTest>

#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "core/ImageListing.h"
#include "core/stats/ElapsedTime.h"
#include "core/stats/FolderScan.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// root/        a.png 16x16, b.bmp 32x32, c.jpg (no readable size), notes.txt, x.ng,
//              .dot.png (not counted), locked.png (mode 000), pipe.png (a FIFO),
//              link-sub -> sub, loop -> ., file-link.gif -> sub/g.gif
// root/sub/    g.gif 48x48, h.png 100x50
// root/sub/deep/  i.ico 256x256
// root/.hidden/   j.png 24x24
// root/empty/
// root/text/   readme.txt
void WriteTree(const Scratch &s)
{
    s.Write("a.png", PngBytes(16, 16));
    s.Write("b.bmp", BmpBytes(32, 32));
    s.Write("c.jpg", QByteArray("not a picture"));
    s.Write("notes.txt", QByteArray("notes"));
    s.Write("x.ng", PngBytes(16, 16));
    s.Write(".dot.png", PngBytes(16, 16));
    ::chmod(s.Write("locked.png", PngBytes(64, 64)).c_str(), 0);
    ::mkfifo(s.Path("pipe.png").c_str(), 0644);
    s.MakeFolder("sub");
    s.Write("sub/g.gif", GifBytes(48, 48));
    s.Write("sub/h.png", PngBytes(100, 50));
    s.MakeFolder("sub/deep");
    s.Write("sub/deep/i.ico", IcoBytes(0, 0));
    s.MakeFolder(".hidden");
    s.Write(".hidden/j.png", PngBytes(24, 24));
    s.MakeFolder("empty");
    s.MakeFolder("text");
    s.Write("text/readme.txt", QByteArray("x"));
    ::symlink("sub", s.Path("link-sub").c_str());
    ::symlink(".", s.Path("loop").c_str());
    ::symlink("sub/g.gif", s.Path("file-link.gif").c_str());
}

const FolderRow *RowOf(const ScanResults &results, const std::string &key)
{
    for (const FolderRow &row : results.FolderRows) {
        if (row.Key == key)
            return &row;
    }
    return nullptr;
}

// Stops once the given number of files has been counted.
class StopAfterFiles : public ScanStep {
public:
    explicit StopAfterFiles(int files) : limit_(files) {}
    bool Stopped() override { return files_ >= limit_; }
    void File() override { ++files_; }
    void Folder() override { ++folders_; }
    void Found() override { ++found_; }
    int files_ = 0, folders_ = 0, found_ = 0;

private:
    int limit_;
};

}  // namespace

class TestFolderScan : public QObject {
    Q_OBJECT

private slots:
    void wholeTree()
    {
        Scratch scratch;
        WriteTree(scratch);
        ScanResults results;
        StopAfterFiles steps(1 << 30);
        {
            AsUnprivilegedUser unprivileged;
            ScanFolder(scratch.Path(), FilterMasks(0), results, &steps);
        }
        QVERIFY(!results.Stopped);
        // root, sub, sub/deep, .hidden, empty, text; the links are no folders of their own.
        QCOMPARE(results.ScanFolders, 6u);
        // root: a b c notes x locked pipe file-link (not .dot.png nor the folder links);
        // sub: g h; deep: i; .hidden: j; text: readme.
        QCOMPARE(results.ScanFiles, 13u);
        QCOMPARE(steps.files_, 13);
        QCOMPARE(steps.folders_, 5);  // every folder but the scanned one

        GroupCountArray groups{};
        groups[igPng] = 4;  // a, locked, h, j (pipe.png is never opened)
        groups[igBmp] = 1;
        groups[igGif] = 2;  // g and the link to it
        groups[igIco] = 1;
        groups[igNone] = 1;  // c.jpg: no picture at all
        QCOMPARE(results.ScanGroupCounts, groups);
        QCOMPARE(results.ScanFound, 8u);
        QCOMPARE(std::uint64_t(steps.found_), results.ScanFound);
        QCOMPARE(results.Images(), 8u);

        std::array<std::uint64_t, SizeClassCount> classes{};
        classes[sc16] = 1;
        classes[sc32] = 1;
        classes[sc48] = 2;
        classes[sc24] = 1;
        classes[sc256] = 1;
        classes[scOther] = 1;      // 100x50
        classes[scUnknown] = 2;    // c.jpg and the locked file
        QCOMPARE(results.ScanSizeClassCounts, classes);
        QCOMPARE(results.ReadErrors, 1u);

        // Rows in key order, only for the folders holding images: the table shows no other.
        std::vector<std::string> keys;
        for (const FolderRow &row : results.FolderRows)
            keys.push_back(row.Key);
        QCOMPARE(keys, (std::vector<std::string>{"..", "../.hidden/", "../sub/", "../sub/deep/"}));
        const FolderRow *root = RowOf(results, "..");
        QCOMPARE(root->Images, 4u);  // a, b, locked, file-link
        QCOMPARE(root->Groups, std::uint16_t(1 << igPng | 1 << igBmp | 1 << igGif));
        QCOMPARE(RowOf(results, "../sub/")->Groups, std::uint16_t(1 << igGif | 1 << igPng));
        QCOMPARE(RowOf(results, "../sub/")->Images, 2u);
        QCOMPARE(RowOf(results, "../.hidden/")->Images, 1u);
        QVERIFY(!RowOf(results, "../empty/"));
        QVERIFY(!RowOf(results, "../text/"));
        QCOMPARE(TargetFolder(results.ScannedFolder, "../sub/deep/"), scratch.Path("sub/deep/"));
        QCOMPARE(TargetFolder(results.ScannedFolder, ".."), scratch.Path());
    }

    void filter()
    {
        Scratch scratch;
        WriteTree(scratch);
        ScanResults results;
        ScanFolder(scratch.Path(), FilterMasks(6), results);  // PNG
        QCOMPARE(results.ScanFound, 4u);  // a, locked, h, j: an unreadable file still has its kind
        QCOMPARE(results.ScanGroupCounts[igPng], 4u);
        QCOMPARE(results.ScanGroupCounts[igGif], 0u);
        QCOMPARE(results.ScanFiles, 13u);  // every file still counts
    }

    // Stop is asked before every entry: a stopped scan keeps what it counted and has no
    // row for the folders it never entered.
    void stopped()
    {
        Scratch scratch;
        s_writeFlat(scratch);
        ScanResults results;
        StopAfterFiles steps(3);
        ScanFolder(scratch.Path(), FilterMasks(0), results, &steps);
        QVERIFY(results.Stopped);
        QCOMPARE(results.ScanFiles, 3u);
        QCOMPARE(results.ScanFound, 3u);
        // The one subfolder entered holds the images; the other was never entered.
        QCOMPARE(results.ScanFolders, 2u);
        QCOMPARE(results.FolderRows.size(), size_t(1));
        QCOMPARE(results.FolderRows[0].Images, 3u);
    }

    // Two folders below a path of some 500 characters keep rows and keys of their own.
    void deepFoldersStayApart()
    {
        Scratch scratch;
        const std::string level(240, 'x');
        std::string path = scratch.MakeFolder(level);
        path = scratch.MakeFolder(level + "/" + level);
        scratch.MakeFolder(level + "/" + level + "/one");
        scratch.MakeFolder(level + "/" + level + "/two");
        scratch.Write(level + "/" + level + "/one/a.png", PngBytes(16, 16));
        scratch.Write(level + "/" + level + "/two/b.png", PngBytes(16, 16));
        scratch.Write(level + "/" + level + "/two/c.png", PngBytes(16, 16));
        ScanResults results;
        ScanFolder(scratch.Path(), FilterMasks(0), results);
        const std::string base = "../" + level + "/" + level + "/";
        QVERIFY(base.size() > 260);
        QCOMPARE(results.ScanFolders, 5u);
        QCOMPARE(results.FolderRows.size(), size_t(2));
        QCOMPARE(RowOf(results, base + "one/")->Images, 1u);
        QCOMPARE(RowOf(results, base + "two/")->Images, 2u);
    }

    void missingFolder()
    {
        ScanResults results;
        ScanFolder("/nonexistent/quillet/folder", FilterMasks(0), results);
        QCOMPARE(results.ScanFolders, 1u);
        QVERIFY(results.FolderRows.empty());
    }

    void formatElapsed_data()
    {
        QTest::addColumn<qulonglong>("ms");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("zero") << 0ull << "0" << "0";
        QTest::newRow("7 ms") << 7ull << "0.007 sec" << "0.007 сек";
        QTest::newRow("1,050 ms") << 1050ull << "1.050 sec" << "1.050 сек";
        QTest::newRow("65,432 ms") << 65432ull << "1 min 5.432 sec" << "1 мин 5.432 сек";
        QTest::newRow("two hours") << 7200000ull << "2 hour" << "2 час";
        QTest::newRow("hour, min, sec") << 3725040ull << "1 hour 2 min 5.040 sec" << "1 час 2 мин 5.040 сек";
        QTest::newRow("whole minute") << 60000ull << "1 min" << "1 мин";
        QTest::newRow("days") << 90061001ull << "1 days 1 hour 1 min 1.001 sec" << "1 дн 1 час 1 мин 1.001 сек";
        // A 32-bit tick count would stop at 49 days.
        QTest::newRow("past 49 days") << 100ull * 86400000ull << "100 days" << "100 дн";
    }
    void formatElapsed()
    {
        QFETCH(qulonglong, ms);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        QCOMPARE(FormatElapsed(ms, 0), english);
        QCOMPARE(FormatElapsed(ms, 1), russian);
    }

private:
    static void s_writeFlat(const Scratch &s)
    {
        for (const char *folder : {"a", "b"}) {
            s.MakeFolder(folder);
            for (int i = 0; i < 3; ++i)
                s.Write(std::string(folder) + "/f" + std::to_string(i) + ".png", PngBytes(16, 16));
        }
    }
};

QTEST_GUILESS_MAIN(TestFolderScan)
#include "tst_folderscan.moc"
