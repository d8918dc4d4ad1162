// How long the window's event loop stands still while the work runs on jobs: a 5 ms
// timer ticks throughout, and its longest gap is the stall a user would feel. Four
// cases: a 100,000-file list load, the expansion of a folder of 30,000 subfolders, a
// 200-folder statistics scan and the viewer opening a 100-megapixel PNG and a metafile
// its helper takes 4 s for. Each is printed beside its target (50 ms), with the
// load's time against quillet-scan on the same folder, paired run by run.
//   window-stall FOLDER QUILLET-SCAN [RUNS]
// The metafile case needs a helper that waits: bench/window-stall sets one up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QBuffer>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPropertyAnimation>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include "bench/BenchFigures.h"
#include "core/jobs/Job.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/tree/KavoTreeView.h"
#include "windows/main/ImageListView.h"
#include "windows/mainwindow/TfrmQuillet.h"
#include "ui/drives/KavoDriveBox.h"
#include "ui/progress/TfrmProgress.h"
#include "windows/stats/TfrmStat.h"
#include "windows/viewer/TfrmKavoViewImg.h"

using namespace quillet;
using namespace bench;

namespace {

constexpr double TargetMs = 50;
constexpr int TickMs = 5;

// The longest gap between the ticks of a 5 ms timer while work() runs and until done
// is signalled: how long the window could not react.
class StallMeter {
public:
    // Runs the event loop until finished() is called (or timeoutMs passes); returns the
    // longest gap in milliseconds, ticks included.
    double Measure(const std::function<void(const std::function<void()> &finished)> &work, int timeoutMs = 60000)
    {
        QEventLoop loop;
        QTimer ticker;
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.start();
        });
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.start(TickMs);
        sinceTick.start();
        bool done = false;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, [&] {
            work([&] {
                done = true;
                loop.quit();
            });
        });
        if (!done)
            loop.exec();
        longest = std::max(longest, sinceTick.nsecsElapsed());
        if (!done)
            std::fprintf(stderr, "  (timed out)\n");
        return longest / 1e6;
    }
};

void Line(const char *what, const std::vector<double> &stalls)
{
    const Spread f = SpreadOf(stalls);
    std::printf("  %-44s median %7.1f ms  (%6.1f - %6.1f)   target <= %.0f ms  %s\n", what, f.Median, f.Min, f.Max,
                TargetMs, f.Max <= TargetMs ? "ok" : "OVER");
}

void PutLe32(QByteArray &b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A small enhanced metafile: the header and its end record, 640 x 480.
QByteArray EmfBytes()
{
    QByteArray b(88 + 20, '\0');
    PutLe32(b, 0, 1);
    PutLe32(b, 4, 88);
    PutLe32(b, 16, 639);
    PutLe32(b, 20, 479);
    PutLe32(b, 32, 16933);
    PutLe32(b, 36, 12700);
    PutLe32(b, 40, 0x464D4520);
    PutLe32(b, 44, 0x00010000);
    PutLe32(b, 48, std::uint32_t(b.size()));
    PutLe32(b, 52, 2);
    PutLe32(b, 72, 1920);
    PutLe32(b, 76, 1080);
    PutLe32(b, 80, 508);
    PutLe32(b, 84, 286);
    PutLe32(b, 88, 14);
    PutLe32(b, 92, 20);
    PutLe32(b, 104, 20);
    return b;
}

void Write(const std::string &path, const QByteArray &bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

QByteArray SmallPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The main window with the waiting window over it, as the screen shows them, once the
// waiting window has grown; saved as name in folder. False when the work ended first.
bool SaveWaitPicture(QWidget &window, const QString &folder, const QString &name)
{
    TfrmProgress *waiting = ProgressSession::OpenOver(&window);
    if (!waiting)
        return false;
    QElapsedTimer grown;
    grown.start();
    while (waiting->findChild<QPropertyAnimation *>() && grown.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (ProgressSession::OpenOver(&window) != waiting)
            return false;
    }
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    painter.drawImage(waiting->frameGeometry().topLeft() - window.frameGeometry().topLeft(), waiting->grab().toImage());
    painter.end();
    return picture.save(folder + QLatin1Char('/') + name);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: window-stall FOLDER QUILLET-SCAN [RUNS]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString scanner = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    StallMeter meter;

    QTemporaryDir scratch;
    const std::string top = scratch.path().toStdString() + "/";
    ::mkdir((top + "home").c_str(), 0755);
    VolumeSources sources;
    sources.HomeFolder = top + "home";
    TfrmQuillet window(sources);
    window.show();
    window.activateWindow();
    while (!window.WindowActivated())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    auto untilLoaded = [&window](const std::function<void()> &finished) {
        QObject::connect(&window, &TfrmQuillet::loadFinished, &window, finished, Qt::SingleShotConnection);
    };
    while (window.TreeView()->Reading() || window.LoadRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // 1. The list load: the folder as a drive's root, then reloads paired with
    // quillet-scan on the same folder.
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
    std::vector<double> loadStalls, ratios;
    meter.Measure([&](const std::function<void()> &finished) {
        untilLoaded(finished);
        window.ShowDriveTree(folder.toStdString());
    });
    const int rows = window.ListView()->Model().RowCountOfList();
    QAction *reload = window.Command(CommandId::Reload);
    for (int run = 0; run < runs; ++run) {
        const auto scanStart = std::chrono::steady_clock::now();
        scan();
        const double scanMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - scanStart).count();
        QElapsedTimer load;
        load.start();
        loadStalls.push_back(meter.Measure([&](const std::function<void()> &finished) {
            untilLoaded(finished);
            reload->trigger();
        }));
        ratios.push_back(load.nsecsElapsed() / 1e6 / scanMs);
    }

    // 2. Expanding a folder of 30,000 subfolders (every tenth with one inside).
    constexpr int Subfolders = 30000;
    const std::string tree = top + "tree/";
    ::mkdir(tree.c_str(), 0755);
    ::mkdir((tree + "big").c_str(), 0755);
    for (int i = 0; i < Subfolders; ++i) {
        const std::string sub = tree + "big/folder " + std::to_string(i);
        ::mkdir(sub.c_str(), 0755);
        if (i % 10 == 0)
            ::mkdir((sub + "/inner").c_str(), 0755);
    }
    std::vector<double> expandStalls;
    int nodes = 0;
    for (int run = 0; run < runs; ++run) {
        meter.Measure([&](const std::function<void()> &finished) {
            untilLoaded(finished);
            window.ShowDriveTree(tree);
        });
        QTreeWidgetItem *big = window.TreeView()->topLevelItem(0)->child(0);
        expandStalls.push_back(meter.Measure([&](const std::function<void()> &finished) {
            QObject::connect(window.TreeView(), &TKavoTreeView::NodeRead, &window, finished, Qt::SingleShotConnection);
            big->setExpanded(true);
        }));
        nodes = big->childCount();
    }

    // The pictures of the waiting window, when asked for (QUILLET_SHOTS=folder): during a
    // folder expansion, and during a drive change to a home folder of 30,000 subfolders.
    const QString shots = qEnvironmentVariable("QUILLET_SHOTS");
    if (!shots.isEmpty()) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            meter.Measure([&](const std::function<void()> &finished) {
                untilLoaded(finished);
                window.ShowDriveTree(tree);
            });
            QTreeWidgetItem *big = window.TreeView()->topLevelItem(0)->child(0);
            QEventLoop read;
            QObject::connect(window.TreeView(), &TKavoTreeView::NodeRead, &read, &QEventLoop::quit);
            big->setExpanded(true);
            const bool saved = SaveWaitPicture(window, shots, QStringLiteral("wait-expand.png"));
            if (window.TreeView()->Reading())
                read.exec();
            if (saved)
                break;
        }
        VolumeSources bigHome;
        bigHome.HomeFolder = tree + "big";
        TfrmQuillet pictured(bigHome);
        pictured.show();
        pictured.activateWindow();
        QEventLoop activated;
        QObject::connect(&pictured, &TfrmQuillet::firstActivated, &activated, &QEventLoop::quit);
        activated.exec();
        for (int attempt = 0; attempt < 3; ++attempt) {
            for (int drive : {1, 0}) {  // to "/" and back home
                emit pictured.DriveBox()->activated(drive);
                const bool saved = drive == 0 && SaveWaitPicture(pictured, shots, QStringLiteral("wait-drive.png"));
                QEventLoop settled;
                QObject::connect(pictured.TreeView(), &TKavoTreeView::DriveTreeBuilt, &settled, &QEventLoop::quit);
                if (pictured.TreeView()->Reading())
                    settled.exec();
                if (saved)
                    attempt = 3;
            }
        }
    }

    // 3. Statistics by folders over 200 folders of 20 images each, until the window
    // with the results shows (it is closed at once).
    const std::string stats = top + "stats/";
    ::mkdir(stats.c_str(), 0755);
    const QByteArray png = SmallPng(32, 32);
    for (int i = 0; i < 200; ++i) {
        const std::string sub = stats + "folder " + std::to_string(i) + "/";
        ::mkdir(sub.c_str(), 0755);
        for (int k = 0; k < 20; ++k)
            Write(sub + "p" + std::to_string(k) + ".png", png);
    }
    std::vector<double> scanStalls;
    for (int run = 0; run < runs; ++run) {
        scanStalls.push_back(meter.Measure([&](const std::function<void()> &finished) {
            // The statistics window is modal: it closes itself as soon as it shows.
            auto *closer = new QTimer(&window);
            QObject::connect(closer, &QTimer::timeout, [closer, finished] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    if (qobject_cast<TfrmStat *>(modal)) {
                        closer->stop();
                        closer->deleteLater();
                        finished();
                        QTimer::singleShot(0, modal, &QWidget::close);
                    }
                }
            });
            closer->start(1);
            mnStatisticsDirsClick(&window, stats, 0);
        }));
    }

    // 4. The viewer: a 100-megapixel PNG, and a metafile whose helper takes 4 s.
    const std::string big = top + "big.png";
    {
        QImage image(10000, 10000, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QImageWriter writer(QString::fromStdString(big), "png");
        writer.setCompression(1);
        writer.write(image);
    }
    const std::string metafile = top + "slow.emf";
    Write(metafile, EmfBytes());
    TfrmKavoViewImg *viewer = window.Viewer();
    auto shown = [viewer](const std::function<void()> &finished) {
        QObject::connect(viewer, &TfrmKavoViewImg::pictureShown, viewer, finished, Qt::SingleShotConnection);
    };
    std::vector<double> pngStalls, metafileStalls;
    QElapsedTimer metafileTime;
    double metafileMs = 0;
    for (int run = 0; run < runs; ++run) {
        pngStalls.push_back(meter.Measure([&](const std::function<void()> &finished) {
            shown(finished);
            viewer->ShowPicture(big);
        }));
        viewer->ShowPicture({});
        metafileTime.start();
        metafileStalls.push_back(meter.Measure([&](const std::function<void()> &finished) {
            shown(finished);
            viewer->ShowPicture(metafile);
        }));
        metafileMs = metafileTime.nsecsElapsed() / 1e6;
        viewer->ShowPicture({});
    }

    std::printf("longest stall of the window's event loop (a %d ms timer's longest gap), over %d runs\n", TickMs,
                runs);
    Line(qPrintable(QStringLiteral("loading %1 rows").arg(rows)), loadStalls);
    Line(qPrintable(QStringLiteral("expanding %1 subfolders (%2 nodes)").arg(Subfolders).arg(nodes)), expandStalls);
    Line("statistics by folders, 200 folders", scanStalls);
    Line("viewer, 10000 x 10000 PNG", pngStalls);
    Line(qPrintable(QStringLiteral("viewer, metafile (helper took %1 s)").arg(metafileMs / 1000, 0, 'f', 1)),
         metafileStalls);
    const Spread ratio = SpreadOf(ratios);
    std::printf("  %-44s median %7.2f     (%6.2f - %6.2f)   target <= 1.20   %s\n", "load time / quillet-scan time",
                ratio.Median, ratio.Min, ratio.Max, ratio.Median <= 1.2 ? "ok" : "OVER");
    std::printf("job threads alive at the end                     %d\n", Job::ThreadsAlive());
    return 0;
}
