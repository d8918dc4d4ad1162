// Probing on several threads gives exactly what probing one file after the other
// gives: the main list's rows and totals, the statistics by folders with their rows and
// warnings in order, also when the work is stopped in the middle. The folders mix
// pictures with files that cannot be read, FIFOs, links and subfolders, and hold many
// more files than the probe keeps in flight.

#include <QtTest>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ImageListing.h"
#include "core/OrderedProbe.h"
#include "core/stats/FolderScan.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Reader count for every pooled run; Sequential, one reader, probes one file after the other and
// gives the result each pooled run must match.
constexpr std::size_t Pooled = 6;
constexpr std::size_t Sequential = 1;

// count files of every kind, good and bad, into folder (relative to s; "" for s itself).
void WriteMixedFiles(const Scratch &s, const std::string &folder, int count)
{
    // Names go straight into s when folder is empty and under "folder/" otherwise; folder "sub"
    // with i = 3 gives "sub/f3".
    const std::string at = folder.empty() ? std::string() : folder + "/";
    for (int i = 0; i < count; ++i) {
        const std::string n = at + "f" + std::to_string(i);
        // The twelve kinds repeat in turn, so a count of 150 (12 · 12 + 6) gives cases 0 to 5
        // thirteen times each and cases 6 to 11 twelve times each.
        switch (i % 12) {
        case 0: s.Write(n + ".png", PngBytes(16 + i, 16)); break;
        case 1: s.Write(n + ".gif", GifBytes(32, 32 + i)); break;
        case 2: s.Write(n + ".bmp", BmpBytes(48, -48)); break;
        case 3: s.Write(n + ".ico", IcoBytes(0, 0)); break;
        case 4: s.Write(n + ".jpg", JpegMarkersBytes(640, 480)); break;
        case 5: s.Write(n + ".JPEG", JpegBytes(24, 24)); break;
        // A .jpg name over bytes of no picture format.
        case 6: s.Write(n + ".jpg", QByteArray("not a picture")); break;
        // Write returns the file's path, and mode 0 then takes every permission away. Root ignores
        // mode bits, so the loads and scans below run under AsUnprivilegedUser.
        case 7: ::chmod(s.Write(n + ".png", PngBytes(64, 64)).c_str(), 0); break;
        // A FIFO rather than a regular file, under a picture's name.
        case 8: ::mkfifo(s.Path(n + ".gif").c_str(), 0644); break;
        // The relative target resolves beside the link, where no nowhere.png is written, so the
        // link dangles.
        case 9: ::symlink("nowhere.png", s.Path(n + ".png").c_str()); break;
        case 10: s.Write(n + ".txt", QByteArray("text")); break;
        case 11: s.Write(n + ".emf", EmfBytes(0, 0, 2540, 2540)); break;
        }
    }
}

// 250 entries in all: 150 at the top, 40 in sub, 30 in sub/deeper, 5 in locked and 25 in other.
// There is also an empty folder, a folder that cannot be read and a link to sub.
void WriteMixedTree(const Scratch &s)
{
    WriteMixedFiles(s, "", 150);
    s.MakeFolder("sub");
    WriteMixedFiles(s, "sub", 40);
    s.MakeFolder("sub/deeper");
    WriteMixedFiles(s, "sub/deeper", 30);
    s.MakeFolder("sub/empty");
    s.MakeFolder("locked");
    // The five files are written before the chmod, because once the folder's mode is 0 nothing
    // more can be made in it.
    WriteMixedFiles(s, "locked", 5);
    ::chmod(s.Path("locked").c_str(), 0);
    s.MakeFolder("other");
    WriteMixedFiles(s, "other", 25);
    ::symlink("sub", s.Path("link-sub").c_str());
}

// Every step the scan reports, in order; stops after the given number of files.
class RecordingStep : public ScanStep {
public:
    // stopAfter is the number of File() calls after which Stopped() turns true; the largest size_t
    // means never.
    explicit RecordingStep(std::size_t stopAfter) : stopAfter_(stopAfter) {}
    // The scan is told to stop once files_ has reached the limit, so a limit of 60 answers true
    // from the 60th counted file on.
    bool Stopped() override { return files_ >= stopAfter_; }
    void File() override { ++files_; }
    void Folder() override { ++folders_; }
    void Found() override { ++found_; }
    // Warnings are kept in the order they arrive, so comparing two vectors also compares their
    // order.
    void UnreadableFolder(const std::string &key) override { warnings_.push_back("folder " + key); }
    void UnreadableFile(const std::string &key, const char *name) override
    {
        // The key and the file name are joined with no separator between them.
        warnings_.push_back("file " + key + name);
    }

    // Public, so that the test compares the two recorders' counts directly.
    std::size_t files_ = 0, folders_ = 0, found_ = 0;
    std::vector<std::string> warnings_;

private:
    std::size_t stopAfter_;
};

// The four-iterator std::equal gives false when the sizes differ. Only these five fields count;
// any other member of ImageRow is ignored.
bool SameRows(const std::vector<ImageRow> &a, const std::vector<ImageRow> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ImageRow &x, const ImageRow &y) {
        return x.Name == y.Name && x.Kind == y.Kind && x.Size == y.Size &&
               x.Group == y.Group && x.Class == y.Class;
    });
}

// Totals match on the count of files seen, the read errors, and the counts by group and by size
// class.
bool SameTotals(const ImageListTotals &a, const ImageListTotals &b)
{
    return a.FilesSeen == b.FilesSeen && a.ReadErrors == b.ReadErrors &&
           a.GroupCounts == b.GroupCounts && a.SizeClassCounts == b.SizeClassCounts;
}

}  // namespace

class TestPooledProbe : public QObject {
    Q_OBJECT

private slots:
    // Each row is probed once with one reader and once with the given readers.
    void mainListRows_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("stopAt");  // -1: never; -2: at the last file
        QTest::addColumn<std::size_t>("readers");
        QTest::newRow("all kinds") << 0 << -1 << Pooled;
        QTest::newRow("png only") << 6 << -1 << Pooled;
        QTest::newRow("stop at once") << 0 << 0 << Pooled;
        QTest::newRow("stop in the middle") << 0 << 37 << Pooled;
        QTest::newRow("stop at the last file") << 0 << -2 << Pooled;
        QTest::newRow("all kinds, most readers") << 0 << -1 << MaxProbeReaders;
        QTest::newRow("stop in the middle, most readers") << 0 << 37 << MaxProbeReaders;
        QTest::newRow("all kinds, readers chosen") << 0 << -1 << AutoProbeReaders;
    }

    // One folder of 150 mixed files is loaded twice, and the pooled result must equal the
    // sequential one in rows, totals, steps and the done flag.
    void mainListRows()
    {
        QFETCH(int, filter);
        QFETCH(int, stopAt);
        QFETCH(std::size_t, readers);
        Scratch dir;
        WriteMixedFiles(dir, "", 150);
        // The parameter readers hides the fetched one, so the first call really runs with
        // Sequential. steps is reset for each call.
        auto load = [&](std::size_t readers, std::vector<ImageRow> &rows, ImageListTotals &totals,
                        std::size_t &steps) {
            steps = 0;
            // The guard lives for the whole LoadImageRows call and ends when the lambda returns.
            AsUnprivilegedUser user;
            return LoadImageRows(dir.Path(), filter, rows, totals,
                                 [&](std::size_t index, std::size_t count) {
                                     ++steps;
                                     // -2 stops at the last index: with count 150, index 149 gives
                                     // 150 < 150, false.
                                     if (stopAt == -2)
                                         return index + 1 < count;
                                     return stopAt < 0 || index < std::size_t(stopAt);
                                 },
                                 KindSet(), readers);
        };
        std::vector<ImageRow> sequentialRows, pooledRows;
        ImageListTotals sequentialTotals, pooledTotals;
        std::size_t sequentialSteps = 0, pooledSteps = 0;
        // The sequential run goes first. Both runs read the same folder, so any difference comes
        // from the number of readers.
        const bool sequentialDone = load(Sequential, sequentialRows, sequentialTotals, sequentialSteps);
        const bool pooledDone = load(readers, pooledRows, pooledTotals, pooledSteps);

        QCOMPARE(pooledDone, sequentialDone);
        // Only a load never told to stop returns true; stopping at the last file still counts as
        // stopped.
        QCOMPARE(pooledDone, stopAt == -1);
        // The callback must be called as often with the pool as without it.
        QCOMPARE(pooledSteps, sequentialSteps);
        QVERIFY(SameRows(pooledRows, sequentialRows));
        QVERIFY(SameTotals(pooledTotals, sequentialTotals));
        // A stop at index n leaves exactly n rows, the rows before the file where it stopped.
        if (stopAt >= 0)
            QCOMPARE(pooledRows.size(), std::size_t(stopAt));
        // The mix really holds what it should: read errors and whole sizes alike.
        if (filter == 0 && stopAt == -1) {
            // Only the full unfiltered run is sure to contain unreadable files and both JPG and
            // EMF pictures.
            QVERIFY(pooledTotals.ReadErrors > 0);
            QVERIFY(pooledTotals.GroupCounts[igJpg] > 0 && pooledTotals.GroupCounts[igEmf] > 0);
        }
    }

    // The limits count the File() calls of RecordingStep.
    void foldersScan_data()
    {
        QTest::addColumn<int>("stopAfterFiles");  // -1: never
        QTest::newRow("whole tree") << -1;
        QTest::newRow("stop in the first folder") << 60;
        QTest::newRow("stop in a subfolder") << 175;
        QTest::newRow("stop after the locked folder") << 215;
    }

    void foldersScan()
    {
        QFETCH(int, stopAfterFiles);
        Scratch dir;
        WriteMixedTree(dir);
        // -1 becomes the largest size_t, which files_ never reaches.
        const std::size_t stopAfter = stopAfterFiles < 0 ? ~std::size_t(0) : std::size_t(stopAfterFiles);
        auto scan = [&](std::size_t readers, ScanResults &results, RecordingStep &step) {
            AsUnprivilegedUser user;
            // step is handed in by pointer and records every report of the scan, in order.
            ScanFolder(dir.Path(), FilterMasks(0), results, &step, readers);
        };
        ScanResults sequential, pooled;
        RecordingStep sequentialSteps(stopAfter), pooledSteps(stopAfter);
        scan(Sequential, sequential, sequentialSteps);
        scan(Pooled, pooled, pooledSteps);

        // Each given limit stops the scan before the tree runs out; only the whole tree ends
        // unstopped.
        QCOMPARE(pooled.Stopped, stopAfterFiles >= 0);
        QCOMPARE(pooled.Stopped, sequential.Stopped);
        QCOMPARE(pooled.ScanGroupCounts, sequential.ScanGroupCounts);
        QCOMPARE(pooled.ScanSizeClassCounts, sequential.ScanSizeClassCounts);
        QCOMPARE(pooled.ScanFolders, sequential.ScanFolders);
        QCOMPARE(pooled.ScanFiles, sequential.ScanFiles);
        QCOMPARE(pooled.ScanFound, sequential.ScanFound);
        QCOMPARE(pooled.ReadErrors, sequential.ReadErrors);
        // Rows are compared by position, so the pooled scan must also give the folders in the same
        // order.
        QCOMPARE(pooled.FolderRows.size(), sequential.FolderRows.size());
        for (std::size_t i = 0; i < pooled.FolderRows.size(); ++i) {
            QCOMPARE(pooled.FolderRows[i].Key, sequential.FolderRows[i].Key);
            QCOMPARE(pooled.FolderRows[i].Groups, sequential.FolderRows[i].Groups);
            QCOMPARE(pooled.FolderRows[i].Images, sequential.FolderRows[i].Images);
        }
        QCOMPARE(pooledSteps.files_, sequentialSteps.files_);
        QCOMPARE(pooledSteps.folders_, sequentialSteps.folders_);
        QCOMPARE(pooledSteps.found_, sequentialSteps.found_);
        // The same warnings in the same order: unreadable folders and files are reported where the
        // sequential scan reports them.
        QCOMPARE(pooledSteps.warnings_, sequentialSteps.warnings_);
        // The locked folder and the unreadable files make sure there is something to compare.
        QVERIFY(!pooledSteps.warnings_.empty());
    }

    // The pool changes how many readers work while files are in flight: thousands of
    // files through a sink that now and then stalls (as a window's thread does), so
    // that the pool grows and shrinks under way, still come out in order, each with
    // its own size, whatever the number of threads.
    void levelChangesKeepOrder()
    {
        Scratch dir;
        // Each file gets its own width, i + 1, which fits in 16 bits for 3000. A sink that
        // receives the files out of order therefore fails on the width.
        constexpr int Files = 3000;
        for (int i = 0; i < Files; ++i)
            dir.Write("g" + std::to_string(i) + ".gif", GifBytes(std::uint16_t(i + 1), std::uint16_t(i % 7 + 1)));
        // All 3000 names are probed through one shared folder descriptor.
        const auto folder =
            std::make_shared<const ProbeFolder>(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), true);
        // One reader, two readers and the most readers allowed each run the same check with a
        // fresh probe.
        for (const std::size_t readers : {std::size_t(1), std::size_t(2), MaxProbeReaders}) {
            std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
            // The sink stalls 100 µs whenever the received count modulo 500 is below 40: sizes 1
            // to 39 at first, then 500 to 539, 1000 to 1039, and so on.
            OrderedProbe probe(readers, [&](ProbedFile &file) {
                sizes.emplace_back(file.Size.Width, file.Size.Height);
                if (sizes.size() % 500 < 40)
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
            });
            // Two rounds with a Drain between them reuse one probe, so sizes ends with 6000
            // entries.
            for (int round = 0; round < 2; ++round) {
                for (int i = 0; i < Files; ++i)
                    probe.Add(folder, "g" + std::to_string(i) + ".gif");
                probe.Drain();
            }
            QCOMPARE(sizes.size(), std::size_t(2 * Files));
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                // i % Files gives the file's index in either round; i = 3005 is file 5, with width
                // 6 and height 5 % 7 + 1 = 6.
                QCOMPARE(sizes[i].first, std::uint32_t(i % Files + 1));
                QCOMPARE(sizes[i].second, std::uint32_t(i % Files % 7 + 1));
            }
            // Levels() lists the reader levels the probe used; each must lie between 1 and
            // Readers().
            QVERIFY(probe.Threads() <= probe.Readers());
            for (const std::size_t level : probe.Levels())
                QVERIFY(level >= 1 && level <= probe.Readers());
        }
    }

    // The reader count a pool settles at, on made-up volumes: files per second and the
    // time of one probe as functions of the readers working.
    void readerLevelSettles_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<std::size_t>("lowest");   // the level it must settle within
        QTest::addColumn<std::size_t>("highest");
        QTest::newRow("network share, a round trip per open") << 0 << MaxProbeReaders << MaxProbeReaders;
        QTest::newRow("share serving 16 requests at once") << 1 << std::size_t(16) << std::size_t(32);
        QTest::newRow("rotating disk, seeks grow with readers") << 2 << std::size_t(1) << std::size_t(2);
        QTest::newRow("page cache, two processors") << 3 << std::size_t(1) << std::size_t(4);
    }

    void readerLevelSettles()
    {
        QFETCH(int, volume);
        QFETCH(std::size_t, lowest);
        QFETCH(std::size_t, highest);
        // Returns files per second and seconds per probe for n readers. Volume 0 scales straight
        // up, 4 readers giving 2000 files/s at 2 ms. Volume 1 caps at 16, 32 readers giving 8000
        // files/s at 4 ms. Volume 2 loses speed, 3 readers giving 1000/1.8 ≈ 556 files/s. The
        // default doubles up to 2 readers.
        auto rate = [&](std::size_t n) -> std::pair<double, double> {
            const double readers = double(n);
            switch (volume) {
            case 0: return {readers / 2e-3, 2e-3};
            case 1: return {std::min(readers, 16.0) / 2e-3, 2e-3 * std::max(1.0, readers / 16)};
            case 2: return {1000 / (1 + 0.4 * (readers - 1)), 1e-3 * readers};
            default: return {std::min(readers, 2.0) * 2e5, 5e-6 * std::max(1.0, readers / 2)};
            }
        };
        // The chooser is fed 200 measurements, each taken at the level it chose the step before.
        ReaderLevel chooser(MaxProbeReaders, 8, 2);
        std::size_t settled = 0;
        constexpr int Stretches = 200;
        for (int i = 0; i < Stretches; ++i) {
            const auto [filesPerSecond, probeSeconds] = rate(chooser.Level());
            const std::size_t level = chooser.Measured(filesPerSecond, probeSeconds);
            QVERIFY(level >= 1 && level <= MaxProbeReaders);
            // Trials of a step away come and go; the level held most of the time counts.
            if (i >= Stretches / 2 && level >= lowest && level <= highest)
                ++settled;
        }
        // 200 / 2 · 8 / 10 = 80: at least 80 of those 100 stretches must sit in the row's range.
        QVERIFY2(settled >= Stretches / 2 * 8 / 10, std::to_string(settled).c_str());
    }

    // A window's worth of files at a time, whatever the folder holds: the probe never
    // holds more names than its window.
    void windowBoundsTheFilesInFlight()
    {
        Scratch dir;
        for (int i = 0; i < 200; ++i)
            dir.Write("g" + std::to_string(i) + ".gif", GifBytes(std::uint16_t(i + 1), 1));
        const auto folder =
            std::make_shared<const ProbeFolder>(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), true);
        std::size_t given = 0;
        std::vector<std::uint32_t> widths;
        // The sink records each width, so the files still in flight are those given minus those
        // received.
        OrderedProbe probe(4, [&](ProbedFile &file) { widths.push_back(file.Size.Width); });
        for (int i = 0; i < 200; ++i) {
            probe.Add(folder, "g" + std::to_string(i) + ".gif");
            ++given;
            // The check runs after every Add: names handed over but not yet at the sink never
            // exceed Window().
            QVERIFY(given - widths.size() <= probe.Window());
        }
        // Drain hands the remaining files to the sink; all 200 must arrive in order.
        probe.Drain();
        QCOMPARE(widths.size(), std::size_t(200));
        for (std::size_t i = 0; i < widths.size(); ++i)
            QCOMPARE(widths[i], std::uint32_t(i + 1));
    }

    // Each folder in flight holds a descriptor: files of many small folders wait for
    // earlier folders to be done, and the runs of one folder count once.
    void folderWindowBoundsTheFoldersInFlight()
    {
        // 120 folders with one picture each; folder i's picture has width i + 1.
        Scratch dir;
        constexpr int Folders = 120;
        for (int i = 0; i < Folders; ++i) {
            dir.MakeFolder("f" + std::to_string(i));
            dir.Write("f" + std::to_string(i) + "/g.gif", GifBytes(std::uint16_t(i + 1), 1));
        }
        std::vector<std::uint32_t> widths;
        OrderedProbe probe(4, [&](ProbedFile &file) { widths.push_back(file.Size.Width); });
        for (int i = 0; i < Folders; ++i) {
            // The descriptor is closed right after Share, and the folder is then reached only
            // through what Share returns.
            const int fd = ::open((dir.Path() + "/f" + std::to_string(i)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const auto folder = ProbeFolder::Share(fd);
            ::close(fd);
            // Three Adds of the same name in one folder make a run that counts as one folder in
            // flight.
            for (int copy = 0; copy < 3; ++copy)
                probe.Add(folder, "g.gif");
            // Files not yet received, divided by three and rounded up, give the folders in flight.
            // At i = 9 with 22 received: (30 - 22 + 2) / 3 = 3.
            const std::size_t foldersInFlight = (3 * (i + 1) - widths.size() + 2) / 3;
            QVERIFY2(foldersInFlight <= probe.FolderWindow(), std::to_string(foldersInFlight).c_str());
        }
        probe.Drain();
        QCOMPARE(widths.size(), std::size_t(3 * Folders));
        for (std::size_t i = 0; i < widths.size(); ++i)
            QCOMPARE(widths[i], std::uint32_t(i / 3 + 1));
    }
};

QTEST_GUILESS_MAIN(TestPooledProbe)
#include "tst_pooledprobe.moc"
