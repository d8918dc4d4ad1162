// quillet-scan --tree against the flat listing: the same images, once in one folder and
// once spread over a tree of folders (ten subfolders per group), listed through the same
// code the command runs, the two in turn, pair by pair, with a warm cache. Prints each
// listing's cost per file (median and spread) and the median ratio tree / flat with its
// spread.
//   tree-listing-speed TEMPLATE_FOLDER [FOLDERS] [RUNS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/BenchFigures.h"
#include "core/ImageListing.h"

namespace {

// Lists folder as the command does and returns the nanoseconds it took; rows counts them.
double ListingNanoseconds(const std::string &folder, bool tree, std::uint64_t &rows)
{
    quillet::RowListing listing;
    listing.Tree = tree;
    quillet::ImageListTotals totals;
    std::uint64_t count = 0, sum = 0;
    QElapsedTimer clock;
    clock.start();
    quillet::StreamListedRows(folder, listing, totals, [&](quillet::ImageRow &row) {
        ++count;
        sum += row.Size.Width + row.Name.size();
    });
    const double elapsed = double(clock.nsecsElapsed());
    rows = sum > 0 ? count : 0;
    return elapsed;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tree-listing-speed TEMPLATE_FOLDER [FOLDERS] [RUNS]\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const int folders = argc > 2 ? std::atoi(argv[2]) : 200;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    const QStringList files = source.entryList(QDir::Files);

    // Hard links to the template's files: both listings read the very same inodes.
    QTemporaryDir scratch;
    const QString flat = scratch.path() + QStringLiteral("/flat");
    QDir().mkpath(flat);
    for (int i = 0; i < folders; ++i) {
        const QString folder = scratch.path() + QStringLiteral("/tree/group%1/folder%2").arg(i / 10).arg(i);
        QDir().mkpath(folder);
        for (const QString &file : files) {
            const QByteArray from = QFile::encodeName(source.filePath(file));
            const QByteArray inTree = QFile::encodeName(folder + QLatin1Char('/') + file);
            const QByteArray inFlat = QFile::encodeName(flat + QStringLiteral("/%1-").arg(i) + file);
            if (::link(from.constData(), inTree.constData()) != 0 || ::link(from.constData(), inFlat.constData()) != 0) {
                std::perror("link");
                return 1;
            }
        }
    }
    const std::string flatFolder = QFile::encodeName(flat).toStdString();
    const std::string treeFolder = QFile::encodeName(scratch.path() + QStringLiteral("/tree")).toStdString();

    std::uint64_t flatRows = 0, treeRows = 0;
    ListingNanoseconds(flatFolder, false, flatRows);  // warm the cache
    ListingNanoseconds(treeFolder, true, treeRows);
    if (flatRows == 0 || flatRows != treeRows) {
        std::fprintf(stderr, "the two listings differ: %llu rows flat, %llu in the tree\n",
                     static_cast<unsigned long long>(flatRows), static_cast<unsigned long long>(treeRows));
        return 1;
    }
    std::vector<double> flatPerFile, treePerFile, ratios;
    for (int run = 0; run < runs; ++run) {
        // Alternate which goes first, so that neither always follows the other.
        double flatNs, treeNs;
        if (run % 2 == 0) {
            flatNs = ListingNanoseconds(flatFolder, false, flatRows);
            treeNs = ListingNanoseconds(treeFolder, true, treeRows);
        } else {
            treeNs = ListingNanoseconds(treeFolder, true, treeRows);
            flatNs = ListingNanoseconds(flatFolder, false, flatRows);
        }
        flatPerFile.push_back(flatNs / 1000.0 / double(flatRows));
        treePerFile.push_back(treeNs / 1000.0 / double(treeRows));
        ratios.push_back(treeNs / flatNs);
    }
    const bench::Spread flatCost = bench::SpreadOf(flatPerFile), treeCost = bench::SpreadOf(treePerFile),
                        ratio = bench::SpreadOf(ratios);
    std::printf("%llu images: one folder, and a tree of %d folders of %lld in %d groups; %d pairs\n",
                static_cast<unsigned long long>(flatRows), folders, static_cast<long long>(files.size()),
                (folders + 9) / 10, runs);
    std::printf("flat listing:  %6.2f us per file (%.2f - %.2f)\n", flatCost.Median, flatCost.Min, flatCost.Max);
    std::printf("tree listing:  %6.2f us per file (%.2f - %.2f)\n", treeCost.Median, treeCost.Min, treeCost.Max);
    std::printf("ratio tree / flat: %.2f (%.2f - %.2f)   target <= 1.10\n", ratio.Median, ratio.Min, ratio.Max);
    return 0;
}
