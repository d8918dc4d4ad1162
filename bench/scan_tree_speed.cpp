// The statistics-by-folders scan over a tree of folders against a floor walk of the
// same tree (nftw, opening each file and reading 64 bytes), timed in the same run with a
// warm cache, the two in turn, pair by pair. Prints the median times and the median
// ratio with its spread.
//   scan-tree-speed TEMPLATE_FOLDER [FOLDERS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/BenchFigures.h"
#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"

namespace {

constexpr int Runs = 15;
unsigned long floorFiles = 0;
unsigned long floorSum = 0;

int FloorVisit(const char *path, const struct stat *, int type, struct FTW *)
{
    if (type != FTW_F)
        return 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    unsigned char buffer[64];
    if (::read(fd, buffer, sizeof buffer) > 0)
        floorSum += buffer[0];
    ::close(fd);
    ++floorFiles;
    return 0;
}

template <typename Work>
qint64 Time(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: scan-tree-speed TEMPLATE_FOLDER [FOLDERS]\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const int folders = argc > 2 ? std::atoi(argv[2]) : 200;
    const QStringList files = source.entryList(QDir::Files);

    // Folders of folders, ten per level, so the scan also walks some depth.
    QTemporaryDir scratch;
    for (int i = 0; i < folders; ++i) {
        const QString folder = scratch.path() + QStringLiteral("/group%1/folder%2").arg(i / 10).arg(i);
        QDir().mkpath(folder);
        for (const QString &file : files)
            QFile::copy(source.filePath(file), folder + QLatin1Char('/') + file);
    }
    const std::string root = QFile::encodeName(scratch.path()).toStdString() + "/";

    quillet::ScanResults results;
    const std::string masks = quillet::FilterMasks(0);
    auto floorWalk = [&] {
        floorFiles = 0;
        ::nftw(root.c_str(), FloorVisit, 32, FTW_PHYS);
    };
    auto scanWalk = [&] { quillet::ScanFolder(root, masks, results); };
    floorWalk();  // warm the cache
    scanWalk();
    std::vector<double> floorMs, scanMs, ratios;
    for (int run = 0; run < Runs; ++run) {
        scanMs.push_back(Time(scanWalk) / 1e6);
        floorMs.push_back(Time(floorWalk) / 1e6);
        ratios.push_back(scanMs.back() / floorMs.back());
    }
    const bench::Spread ratio = bench::SpreadOf(ratios);

    std::printf("tree: %d folders, %lu files (%llu images found, %llu folders scanned)\n", folders, floorFiles,
                static_cast<unsigned long long>(results.ScanFound),
                static_cast<unsigned long long>(results.ScanFolders));
    std::printf("floor walk (nftw, open, read 64 bytes): %8.1f ms (median of %d)\n", bench::SpreadOf(floorMs).Median, Runs);
    std::printf("ScanFolder:                             %8.1f ms\n", bench::SpreadOf(scanMs).Median);
    // The same target as quillet-scan against its floor: the probes overlap, the walk does not.
    std::printf("ratio ScanFolder / floor: %.2f (%.2f - %.2f)   target <= 0.75\n", ratio.Median, ratio.Min, ratio.Max);
    return floorSum == 0 ? 1 : 0;
}
