// How fast the main window loads a folder of images, as a ratio against quillet-scan on
// the same folder timed in the same run, how fast it sorts the loaded rows by name
// against that load, and the memory the process holds with the rows loaded.
//   mainwindow-load FOLDER QUILLET-SCAN [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/ImageListing.h"
#include "core/text/Language.h"
#include "windows/main/ImageListView.h"
#include "windows/mainwindow/TfrmQuillet.h"

using namespace quillet;

namespace {

using Clock = std::chrono::steady_clock;

double MedianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mainwindow-load FOLDER QUILLET-SCAN [RUNS]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString scanner = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    // quillet-scan as a process: its start-up counts too, as it would for a user.
    auto scan = [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(scanner, {folder});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "quillet-scan failed\n");
            std::exit(1);
        }
    };
    scan();  // warms the cache for both
    const double scanMs = MedianMs(runs, scan);

    // The first activation shows an empty home folder, then the window moves to FOLDER.
    QTemporaryDir home;
    VolumeSources sources;
    sources.HomeFolder = home.path().toStdString();
    TfrmQuillet window(sources);
    window.show();
    window.activateWindow();
    while (!window.WindowActivated())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    window.ShowDriveTree(folder.toStdString());
    const int rows = window.ListView()->Model().RowCountOfList();

    QAction *reload = window.Command(CommandId::Reload);
    const double loadMs = MedianMs(runs, [&] { reload->trigger(); });
    // The core's part of the load, without model, view or progress window.
    const double rowsMs = MedianMs(runs, [&] {
        std::vector<ImageRow> rowsOnly;
        ImageListTotals totals;
        LoadImageRows(folder.toStdString(), 0, rowsOnly, totals);
    });
    const long residentKb = ResidentKilobytes();

    // Each sort starts from the listing order: sorting by the same key again would reverse.
    QAction *unsorted = window.Command(CommandId::Unsorted);
    QAction *byName = window.Command(CommandId::SortName);
    std::vector<double> sortTimes;
    for (int i = 0; i < runs; ++i) {
        unsorted->trigger();
        const auto start = Clock::now();
        byName->trigger();
        sortTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(sortTimes.begin(), sortTimes.end());
    const double sortMs = sortTimes[sortTimes.size() / 2];

    std::printf("main window load of %d rows (median of %d runs)\n", rows, runs);
    std::printf("  quillet-scan          %9.1f ms\n", scanMs);
    std::printf("  load (F5)             %9.1f ms   %.2f x quillet-scan   (target <= 1.5)\n", loadMs,
                loadMs / scanMs);
    std::printf("  of which the rows     %9.1f ms   (LoadImageRows alone)\n", rowsMs);
    std::printf("  sort by name          %9.1f ms   %.3f x the load       (target < 0.1)\n", sortMs,
                sortMs / loadMs);
    std::printf("  resident memory       %9.1f MB   (target <= 150 MB for 100,000 rows)\n", residentKb / 1024.0);
    window.hide();
    return 0;
}
