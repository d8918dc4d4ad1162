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

double TimeMs(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median and the spread of a set of ratios or times.
struct Spread {
    double Median = 0, Min = 0, Max = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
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

    // Pairs in turn (scan, load, rows, scan, load, rows, ...), each ratio taken within
    // its pair, so that a machine that slows down or speeds up meanwhile moves both sides.
    QAction *reload = window.Command(CommandId::Reload);
    std::vector<double> scanTimes, loadRatios, rowsRatios;
    for (int i = 0; i < runs; ++i) {
        const double scanMs = TimeMs(scan);
        const double loadMs = TimeMs([&] { reload->trigger(); });
        // The core's part of the load, without model, view or progress window.
        const double rowsMs = TimeMs([&] {
            std::vector<ImageRow> rowsOnly;
            ImageListTotals totals;
            LoadImageRows(folder.toStdString(), 0, rowsOnly, totals);
        });
        scanTimes.push_back(scanMs);
        loadRatios.push_back(loadMs / scanMs);
        rowsRatios.push_back(rowsMs / scanMs);
    }
    const long residentKb = ResidentKilobytes();

    // Each sort starts from the listing order: sorting by the same key again would
    // reverse. Each is paired with a load just before it.
    QAction *unsorted = window.Command(CommandId::Unsorted);
    QAction *byName = window.Command(CommandId::SortName);
    std::vector<double> sortRatios;
    for (int i = 0; i < runs; ++i) {
        const double loadMs = TimeMs([&] { reload->trigger(); });
        unsorted->trigger();
        sortRatios.push_back(TimeMs([&] { byName->trigger(); }) / loadMs);
    }
    const Spread scanMs = SpreadOf(scanTimes), load = SpreadOf(loadRatios), rowsOnly = SpreadOf(rowsRatios),
                 sort = SpreadOf(sortRatios);

    std::printf("main window load of %d rows, %d interleaved runs: median (min - max)\n", rows, runs);
    std::printf("  quillet-scan        %8.1f ms    (%.1f - %.1f)\n", scanMs.Median, scanMs.Min, scanMs.Max);
    std::printf("  load (F5)           %8.2f x quillet-scan (%.2f - %.2f)   target <= 1.2\n", load.Median, load.Min,
                load.Max);
    std::printf("  LoadImageRows alone %8.2f x quillet-scan (%.2f - %.2f)\n", rowsOnly.Median, rowsOnly.Min,
                rowsOnly.Max);
    std::printf("  sort by name        %8.3f x the load     (%.3f - %.3f)   target < 0.1\n", sort.Median, sort.Min,
                sort.Max);
    std::printf("  resident memory     %8.1f MB                             target <= 150 MB\n",
                residentKb / 1024.0);
    window.hide();
    return 0;
}
