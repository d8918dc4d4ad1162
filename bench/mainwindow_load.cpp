// How fast the main window loads a folder of images (from the command to the load job's
// end with the last row in the model), as a ratio against quillet-scan on the same
// folder timed in the same run, how fast it sorts the loaded rows by name
// against that load, and the memory the process holds with the rows loaded and at its
// peaks: start-up and load, sorting, reloading.
//   mainwindow-load FOLDER QUILLET-SCAN [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/BenchFigures.h"
#include "core/ImageListing.h"
#include "core/text/Language.h"
#include "ui/tree/KavoTreeView.h"
#include "windows/main/ImageListView.h"
#include "windows/mainwindow/TfrmQuillet.h"

using namespace quillet;
using namespace bench;

namespace {

using Clock = std::chrono::steady_clock;

double TimeMs(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the window's event loop until done() holds; a heartbeat wakes it to look.
void RunUntil(const std::function<bool()> &done)
{
    QTimer heartbeat;
    heartbeat.start(20);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The load as a user meets it: from the command to the job's finished signal with the
// last row in the model, the rows coming in batches while the event loop runs.
double TimedLoad(TfrmQuillet &window, QAction *reload, int rows)
{
    bool finished = false;
    const QMetaObject::Connection connection =
        QObject::connect(&window, &TfrmQuillet::loadFinished, [&finished](bool completed) { finished = completed; });
    const double ms = TimeMs([&] {
        reload->trigger();
        RunUntil([&] { return finished && window.ListView()->Model().RowCountOfList() >= rows; });
    });
    QObject::disconnect(connection);
    return ms;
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
    // The tree and the list come from jobs.
    RunUntil([&] { return !window.TreeView()->Reading() && !window.LoadRunning(); });
    QCoreApplication::processEvents();  // the view lays its rows out
    const int rows = window.ListView()->Model().RowCountOfList();
    // The first load's peak counts the start-up too; the others start from the rows
    // loaded. All before the timed runs below, which hold a second set of rows. The
    // first sort after a load ranks the rows' names, the next ones reuse the ranks.
    const double loadPeakMb = StatusMegabytes("VmHWM:"), loadedMb = StatusMegabytes("VmRSS:");
    const CommandId sortCommands[] = {CommandId::SortExt, CommandId::SortWidth, CommandId::SortHeight,
                                      CommandId::SortName, CommandId::SortReverse};
    std::vector<std::vector<double>> sortTimes(std::size(sortCommands));
    QAction *reload = window.Command(CommandId::Reload);
    double sortPeakMb = 0, sortedMb = 0, reloadPeakMb = 0;
    for (int i = 0; i < runs; ++i) {
        if (i == 0)
            ResetPeak();
        for (std::size_t k = 0; k < std::size(sortCommands); ++k) {
            QAction *command = window.Command(sortCommands[k]);
            sortTimes[k].push_back(TimeMs([&] { command->trigger(); }));
        }
        window.Command(CommandId::Unsorted)->trigger();
        if (i == 0) {
            sortPeakMb = StatusMegabytes("VmHWM:");
            sortedMb = StatusMegabytes("VmRSS:");
            ResetPeak();
        }
        TimedLoad(window, reload, rows);
        if (i == 0)
            reloadPeakMb = StatusMegabytes("VmHWM:");
    }

    // Pairs in turn (scan, load, rows, scan, load, rows, ...), each ratio taken within
    // its pair, so that a machine that slows down or speeds up meanwhile moves both sides.
    std::vector<double> scanTimes, loadRatios, rowsRatios;
    for (int i = 0; i < runs; ++i) {
        const double scanMs = TimeMs(scan);
        const double loadMs = TimedLoad(window, reload, rows);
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

    // Each sort starts from the listing order: sorting by the same key again would
    // reverse. Each is paired with a load just before it.
    QAction *unsorted = window.Command(CommandId::Unsorted);
    QAction *byName = window.Command(CommandId::SortName);
    std::vector<double> sortRatios;
    for (int i = 0; i < runs; ++i) {
        const double loadMs = TimedLoad(window, reload, rows);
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
    static const char *const sortNames[] = {"extension (first)", "width", "height", "name", "reverse"};
    std::printf("  sorts after a load, ms, target <= 300 each:");
    for (std::size_t k = 0; k < sortTimes.size(); ++k) {
        const Spread ms = SpreadOf(sortTimes[k]);
        std::printf("%s %s %.0f (%.0f - %.0f)", k ? "," : "", sortNames[k], ms.Median, ms.Min, ms.Max);
    }
    std::printf("\n");
    std::printf("  resident memory     %8.1f MB loaded, %.1f MB sorted           target <= 150 MB\n", loadedMb,
                sortedMb);
    std::printf("  peak (VmHWM)        %8.1f MB start-up and load, %.1f MB sorts, %.1f MB reload   target <= 150 MB\n",
                loadPeakMb, sortPeakMb, reloadPeakMb);
    window.hide();
    return 0;
}
