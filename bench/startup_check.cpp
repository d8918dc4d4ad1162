// The share of the start-up that the check of the program's own file takes: each run
// starts this program again as a child, which goes through the program's start (Qt, the
// settings, the check of QUILLET's file, the splash, the main window) to the main
// window's first activation and reports both times; the share is taken run by run.
//   startup-check QUILLET [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QProcess>

#include "app/ApplicationIcon.h"
#include "app/TfrmLoading.h"
#include "bench/BenchFigures.h"
#include "core/integrity/ExecutableDigest.h"
#include "core/integrity/SelfCheck.h"
#include "core/io/RegularFile.h"
#include "core/settings/Settings.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/Hints.h"
#include "ui/Look.h"
#include "windows/mainwindow/TfrmQuillet.h"

using namespace quillet;
using namespace bench;

namespace {

using Clock = std::chrono::steady_clock;

long long NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// The child: the program's start, timed from the moment the parent started it (the
// steady clock is the system's monotonic clock, the same in both processes).
int RunChild(long long startedNs, const std::string &program)
{
    // Where the program's own slot is; the program knows it from its own address.
    std::uint64_t slotAddress = 0;
    {
        const FileDescriptor file = OpenRegularFile(program);
        if (file.valid())
            slotAddress = FindSectionAddress(file.get(), DigestSectionName, DigestSize).value_or(0);
    }
    int qtArgc = 1;
    char name[] = "startup-check";
    char *qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    InstallApplicationIcon();
    RegisterCursors();
    LoadSettings();

    const long long checkStart = NowNs();
    const IntegrityVerdict verdict = CheckExecutable(program, slotAddress);
    const long long checkNs = NowNs() - checkStart;
    if (!verdict.intact()) {
        std::fprintf(stderr, "startup-check: %s\n", qPrintable(SelfCheckReport(verdict, QString::fromStdString(program))));
        return 1;
    }

    auto *splash = new TfrmLoading;
    splash->show();
    splash->repaint();
    InstallWindowPalette();
    InstallTooltipStyle();
    TfrmQuillet mainWindow;
    bool shown = false;
    QObject::connect(&mainWindow, &TfrmQuillet::firstActivated, splash, [&] {
        shown = true;
        splash->hide();
        splash->deleteLater();
    });
    mainWindow.show();
    mainWindow.activateWindow();
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const long long windowNs = NowNs() - startedNs;
    std::printf("%lld %lld\n", checkNs, windowNs);
    ReleaseCursors();
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child")
        return RunChild(std::atoll(argv[2]), argv[3]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup-check QUILLET [RUNS]\n");
        return 2;
    }
    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    std::vector<double> shares, checks, windows;
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches up
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(self, {QStringLiteral("--child"), QString::number(NowNs()), program});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "startup-check: the child failed\n");
            return 1;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2)
            return 1;
        if (run < 0)
            continue;
        const double check = figures[0].toDouble() / 1e6, window = figures[1].toDouble() / 1e6;
        checks.push_back(check);
        windows.push_back(window);
        shares.push_back(100 * check / window);
    }
    const Spread share = SpreadOf(shares), check = SpreadOf(checks), window = SpreadOf(windows);
    std::printf("start-up to the first window  %7.1f ms (%.1f - %.1f)\n", window.Median, window.Min, window.Max);
    std::printf("check of the program file     %7.2f ms (%.2f - %.2f)\n", check.Median, check.Min, check.Max);
    std::printf("share of the check            %7.2f %% (%.2f - %.2f), %d runs   target <= 5 %%\n", share.Median,
                share.Min, share.Max, runs);
    return 0;
}
