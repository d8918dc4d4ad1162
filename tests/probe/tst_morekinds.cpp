// The newer kinds where the program lists and counts pictures: the folder listing, the
// statistics by folders and quillet-scan, with the "More kinds" set of kinds and without.
// Without it nothing of theirs is listed or counted, and nothing else changes.
#include <QtTest>

#include <algorithm>

#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"
#include "tests/probe/ModernFixtures.h"
#include "tests/support/ScanRun.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// One test file: its name is also the key that rows are matched by, and it carries the size and
// group the listing must report for it.
struct Fixture {
    const char *Name;
    QByteArray Bytes;
    quint32 Width, Height;
    ImageGroup Group;
};

// One file of each newer extension (and variants: rotated, big-endian, BigTIFF), with
// the size a viewer shows, beside one PNG of the eight.
QList<Fixture> Fixtures()
{
    // Only the AVIF fixture gets this brand; the other HEIF fixtures use the default layout.
    HeifLayout avif;
    avif.Brand = "avif";
    // Ten files: two in the TIFF group and two in the HEIC group (.heic and .heif), with PNG the
    // only one of the eight. The rotated HEIC is stored as 400 by 300 and is expected as 300 by
    // 400, and the SVG's "1in" height is expected as 96.
    return {
        {"lossy.webp", WebpLossyBytes(320, 200), 320, 200, igWebp},
        {"extended.WEBP", WebpExtendedBytes(4000, 3000), 4000, 3000, igWebp},
        {"phone.avif", HeifBytes({{1, 640, 480}}, 1, avif), 640, 480, igAvif},
        {"turned.heic", HeifBytes({{1, 400, 300, 1}}, 1), 300, 400, igHeic},
        {"still.heif", HeifBytes({{1, 120, 90}}, 1), 120, 90, igHeic},
        {"small.jxl", JxlSmallBytes(64, 32), 64, 32, igJxl},
        {"scan.tif", TiffBytes(false, false, 100, 50, TiffValue::Short), 100, 50, igTiff},
        {"print.tiff", TiffBytes(true, true, 30000, 20000, TiffValue::Long8), 30000, 20000, igTiff},
        {"icon.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="1in"/>)", 48, 96, igSvg},
        {"one.png", PngBytes(16, 16), 16, 16, igPng},
    };
}

}  // namespace

class TestMoreKinds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The folder is written once for the whole class, so no test may add files: the tests
        // compare totals with the number of fixtures.
        for (const Fixture &f : Fixtures())
            dir_.Write(f.Name, f.Bytes);
    }

    void filterMasks()
    {
        // With group 0 and all kinds listed, every extension appears in order, each followed by
        // ";".
        QCOMPARE(FilterMasks(0, ListedKinds(true)), std::string("ICO;BMP;GIF;JPG;JPEG;PNG;EMF;WMF;WEBP;AVIF;HEIC;HEIF;JXL;TIF;TIFF;SVG;"));
        QCOMPARE(FilterMasks(igTiff, ListedKinds(true)), std::string("TIF;TIFF;"));
        // Asking for a newer group without the More kinds set gives the same masks as no group at
        // all.
        QCOMPARE(FilterMasks(igTiff, ListedKinds(false)), FilterMasks(0, ListedKinds(false)));
        QCOMPARE(FilterIndexOfName("heic", ListedKinds(true)), int(igHeic));
        // Newer names are unknown (-1) without the set, and the lookup ignores case, as "Svg"
        // shows.
        QCOMPARE(FilterIndexOfName("heic", ListedKinds(false)), -1);
        QCOMPARE(FilterIndexOfName("Svg", ListedKinds(true)), int(igSvg));
    }

    void listing_data()
    {
        QTest::addColumn<bool>("moreKinds");
        QTest::newRow("eight") << false;
        QTest::newRow("more kinds") << true;
    }
    void listing()
    {
        QFETCH(bool, moreKinds);
        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(dir_.Path(), 0, rows, totals, {}, ListedKinds(moreKinds)));
        const QList<Fixture> fixtures = Fixtures();
        // FilesSeen counts all ten files whether they are listed or not, while rows holds only the
        // listed ones: 10 or 1.
        QCOMPARE(totals.FilesSeen, std::uint64_t(fixtures.size()));
        QCOMPARE(rows.size(), moreKinds ? size_t(fixtures.size()) : size_t(1));
        GroupCountArray groups{};
        for (const Fixture &f : fixtures) {
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const ImageRow &r) { return r.Name == f.Name; });
            if (!moreKinds && f.Group != igPng) {
                QVERIFY2(row == rows.end(), f.Name);
                continue;
            }
            QVERIFY2(row != rows.end(), f.Name);
            QCOMPARE(row->Size, (ImageSize{f.Width, f.Height, false}));
            QCOMPARE(row->Group, f.Group);
            // Counts only the expected rows, so comparing the whole array also requires every
            // unlisted group to stay at zero.
            ++groups[f.Group];
        }
        QCOMPARE(totals.GroupCounts, groups);
        QCOMPARE(totals.ReadErrors, std::uint64_t(0));

        // A filter of one newer group lists that group alone.
        if (moreKinds) {
            // rows and totals are reused, so exactly two rows afterwards means the call replaces
            // the earlier ten instead of adding to them.
            QVERIFY(LoadImageRows(dir_.Path(), igTiff, rows, totals, {}, ListedKinds(true)));
            QCOMPARE(rows.size(), size_t(2));
            QCOMPARE(totals.GroupCounts[igTiff], std::uint64_t(2));
        }
    }

    // Runs with the same two rows as listing.
    void statisticsByFolders_data() { listing_data(); }
    void statisticsByFolders()
    {
        QFETCH(bool, moreKinds);
        ScanResults scan;
        ScanFolder(dir_.Path(), FilterMasks(0, ListedKinds(moreKinds)), scan);
        const QList<Fixture> fixtures = Fixtures();
        QCOMPARE(scan.ScanFound, moreKinds ? std::uint64_t(fixtures.size()) : std::uint64_t(1));
        // The scratch folder has no subfolders, so the scan yields one folder row.
        QCOMPARE(scan.FolderRows.size(), size_t(1));
        const FolderRow &row = scan.FolderRows.front();
        QCOMPARE(row.Images, scan.ScanFound);
        // The loop starts at 1 because FilterMasks treats 0 as every kind. PNG is held in both
        // runs; a newer group, one at or above EightGroupCount, is held only with More kinds.
        for (int group = 1; group < ImageGroupCount; ++group) {
            const bool held = group == igPng || (moreKinds && group >= EightGroupCount);
            QCOMPARE(row.HasGroup(group), held);
        }
        // Both .heic and .heif count in the HEIC group, which gives 2.
        QCOMPARE(scan.ScanGroupCounts[igHeic], moreKinds ? std::uint64_t(2) : std::uint64_t(0));
    }

    void scanCommand_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("moreKinds");
        // With no --kinds the run behaves like "eight". Both the two-argument form and the "="
        // form are accepted.
        QTest::newRow("default") << QStringList{} << false;
        QTest::newRow("eight") << QStringList{"--kinds", "eight"} << false;
        QTest::newRow("all") << QStringList{"--kinds=all"} << true;
    }
    void scanCommand()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, moreKinds);
        std::vector<std::string> args;
        for (const QString &option : options)
            args.push_back(option.toStdString());
        // --count and the path must stay the last two arguments, because the edits below count
        // positions from the end.
        args.push_back("--count");
        args.push_back(dir_.Path());
        const ScanOutput listing = RunQuilletScan(args);
        QCOMPARE(listing.Status, 0);
        QVERIFY(listing.Err.isEmpty());
        for (const Fixture &f : Fixtures()) {
            const QString name = QString::fromLatin1(f.Name);
            // The expected line is the uppercased extension, the width, the height and the name,
            // split by tabs; extended.WEBP gives "WEBP\t4000\t3000\textended.WEBP".
            const QByteArray line = QStringLiteral("%1\t%2\t%3\t%4\n")
                                        .arg(name.section('.', -1).toUpper())
                                        .arg(f.Width)
                                        .arg(f.Height)
                                        .arg(name)
                                        .toUtf8();
            QCOMPARE(listing.Out.contains(line), moreKinds || f.Group == igPng);
        }
        // The totals name a line per shown group.
        QCOMPARE(listing.Out.contains("Kind HEIC\t2\n"), moreKinds);
        // Each Kind line is counted by the newline before it, so each one must follow another line
        // of output.
        QCOMPARE(listing.Out.count("\nKind "), qsizetype(ListedKinds(moreKinds).ShownGroupCount()));

        // [..., --count, path] becomes [..., --recursive, --count, path] and then [...,
        // --recursive, path].
        args.insert(args.end() - 2, "--recursive");
        args.erase(args.end() - 2);  // --count belongs to the listing
        const ScanOutput table = RunQuilletScan(args);
        QCOMPARE(table.Status, 0);
        const QByteArray header = moreKinds ? "I\tB\tG\tJ\tJe\tP\tE\tW\tWp\tA\tH\tX\tT\tS\t"
                                            : "I\tB\tG\tJ\tJe\tP\tE\tW\t";
        QVERIFY2(table.Out.contains(header), table.Out.constData());
        // The first field is the folder's picture count, 10 or 1, matching ScanFound in the
        // statistics test.
        const QByteArray row = moreKinds ? "10\t\t\t\t\t\tP\t\t\tWp\tA\tH\tX\tT\tS\t..\n" : "1\t\t\t\t\t\tP\t\t\t..\n";
        QVERIFY2(table.Out.contains(row), table.Out.constData());
    }

    // A kind of the newer set is refused without --kinds all, wherever that stands.
    void scanCommandFilter()
    {
        const ScanOutput refused = RunQuilletScan({"--filter", "svg", dir_.Path()});
        QCOMPARE(refused.Status, 2);
        QVERIFY(refused.Err.contains("unknown kind \"svg\""));
        // Putting --kinds all after --filter still makes svg acceptable.
        const ScanOutput svg = RunQuilletScan({"--filter", "svg", "--kinds", "all", dir_.Path()});
        QCOMPARE(svg.Status, 0);
        QCOMPARE(svg.Out, QByteArray("SVG\t48\t96\ticon.svg\n"));
        // The sort orders them among the eight.
        const ScanOutput sorted = RunQuilletScan({"--kinds", "all", "--sort", "width", "--desc", dir_.Path()});
        QCOMPARE(sorted.Status, 0);
        // Sorting by width in descending order puts the 30000-wide TIFF first and the 16-wide PNG
        // last among all ten lines.
        const QList<QByteArray> lines = sorted.Out.trimmed().split('\n');
        QCOMPARE(lines.size(), Fixtures().size());
        QCOMPARE(lines.first(), QByteArray("TIFF\t30000\t20000\tprint.tiff"));
        QCOMPARE(lines.last(), QByteArray("PNG\t16\t16\tone.png"));
        // A set name other than eight or all is refused with status 2, and the message names the
        // accepted values.
        const ScanOutput badSet = RunQuilletScan({"--kinds", "some", dir_.Path()});
        QCOMPARE(badSet.Status, 2);
        QVERIFY(badSet.Err.contains("eight or all"));
    }

private:
    Scratch dir_;
};

QTEST_GUILESS_MAIN(TestMoreKinds)
#include "tst_morekinds.moc"
