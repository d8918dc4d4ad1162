// A link named like an image that points to a FIFO: no walk and no probe ever opens it,
// so a writer waiting on the FIFO stays waiting (opening it, even without blocking,
// would release the writer into a pipe that is then closed under it).
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BadInput.h"
#include "core/ImageListing.h"
#include "core/ImageProbe.h"
#include "core/stats/FolderScan.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// A child process blocked in opening the FIFO for writing; it ends at once when a
// reader opens the FIFO.
class WaitingWriter {
public:
    explicit WaitingWriter(const std::string &fifo)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            ::_exit(fd >= 0 ? 0 : 1);
        }
    }
    ~WaitingWriter()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Whether the writer is still waiting, after giving a released one time to end.
    bool StillWaiting()
    {
        for (int i = 0; i < 20; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            ::usleep(5000);
        }
        return true;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace

class TestLinksToFifos : public QObject {
    Q_OBJECT

private slots:
    void neverOpened_data()
    {
        QTest::addColumn<QString>("road");
        for (const char *road : {"statistics by folders", "quillet-scan --recursive", "main list", "quillet-scan",
                                 "probe of the link"})
            QTest::newRow(road) << QString::fromLatin1(road);
    }
    void neverOpened()
    {
        QFETCH(QString, road);
        Scratch scratch;
        const std::string fifo = scratch.Path("pipe");
        QCOMPARE(::mkfifo(fifo.c_str(), 0644), 0);
        QCOMPARE(::symlink("pipe", scratch.Path("photo.png").c_str()), 0);
        scratch.MakeFolder("sub");
        QCOMPARE(::symlink("../pipe", scratch.Path("sub/holiday.gif").c_str()), 0);
        scratch.Write("real.png", PngBytes(5, 6));
        WaitingWriter writer(fifo);
        ::usleep(20000);  // the writer is in its open

        if (road == "statistics by folders") {
            ScanResults scan;
            ScanFolder(scratch.Path(), FilterMasks(0), scan);
            QCOMPARE(scan.ScanFiles, 4u);  // pipe, the two links, real.png
            QCOMPARE(scan.ScanFound, 1u);
            QCOMPARE(scan.ReadErrors, 0u);
            QCOMPARE(scan.ScanSizeClassCounts[scUnknown], 0u);
        } else if (road == "quillet-scan --recursive") {
            const ScanOutput out = RunQuilletScan({"--recursive", scratch.Path()});
            QCOMPARE(out.Status, 0);
            QVERIFY(out.Out.contains("Found for processing\t1\n"));
        } else if (road == "main list") {
            std::vector<ImageRow> rows;
            ImageListTotals totals;
            QVERIFY(LoadImageRows(scratch.Path(), 0, rows, totals));
            QCOMPARE(rows.size(), 1u);
            QCOMPARE(rows[0].Name, std::string("real.png"));
        } else if (road == "quillet-scan") {
            const ScanOutput out = RunQuilletScan({scratch.Path()});
            QCOMPARE(out.Status, 0);
            QCOMPARE(out.Out, QByteArray("PNG\t5\t6\treal.png\n"));
        } else {
            ImageSize size;
            QCOMPARE(ProbeImageSize(scratch.Path("photo.png"), size), ikNone);
            QCOMPARE(ProbeImageSizeAt(AT_FDCWD, scratch.Path("sub/holiday.gif").c_str(), size), ikNone);
            QVERIFY(!size.Unreadable);
        }
        QVERIFY2(writer.StillWaiting(), "the FIFO was opened");
    }
};

QTEST_GUILESS_MAIN(TestLinksToFifos)
#include "tst_linkstofifos.moc"
