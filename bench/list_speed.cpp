// How fast the main image list takes 100,000 rows and sorts them by each key, as ratios
// against std::sort of 100,000 precomputed integers timed in the same run, and how much
// memory a sort takes beyond the rows. The rows are made up (no files): names like a
// camera's, the eight extensions in mixed case, sizes spread over 32 bits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>

#include "bench/BenchFigures.h"
#include "core/sorting/SortKeys.h"
#include "windows/main/ImageListView.h"

using namespace quillet;
using namespace bench;

namespace {

using Clock = std::chrono::steady_clock;

// The median and the spread of runs of work, in milliseconds; prepare runs untimed
// before each run of work.
Spread TimeRuns(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return SpreadOf(times);
}

std::vector<ImageRow> MakeRows(std::size_t count)
{
    static const char *const extensions[] = {"jpg", "JPG", "png", "gif", "bmp", "jpeg", "ico", "wmf", "emf", "Png"};
    static const char *const prefixes[] = {"IMG_", "DSC", "photo ", "Scan-", "Снимок "};
    std::mt19937 random(2016);
    std::vector<ImageRow> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        ImageRow &row = rows[i];
        row.Name = std::string(prefixes[random() % 5]) + std::to_string(random() % 1000000) + "." +
                   extensions[random() % 10];
        // Mostly ordinary sizes, some repeated, a few beyond 16 bits, some unknown.
        const unsigned pick = random() % 100;
        row.Size.Width = pick < 5 ? 0 : pick < 10 ? 65536 + random() % 100000 : 16u << (random() % 8);
        row.Size.Height = pick < 5 ? 0 : 1 + random() % 4000;
        row.Group = igPng;
    }
    return rows;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;

    const std::vector<ImageRow> rows = MakeRows(count);
    std::vector<std::uint64_t> numbers(count);
    {
        std::mt19937_64 random(7);
        for (auto &n : numbers)
            n = random();
    }

    std::vector<std::uint64_t> scratchNumbers;
    const double baseline = TimeRuns(runs, [&] { scratchNumbers = numbers; },
                                     [&] { std::sort(scratchNumbers.begin(), scratchNumbers.end()); }).Median;

    ImageListView view;  // the model with its view attached, as in the window
    view.resize(500, 400);
    ImageListModel &model = view.Model();

    std::printf("%zu rows, median of %d runs (min - max)\n", count, runs);
    auto report = [&](const char *name, Spread ms) {
        std::printf("%-28s %9.2f ms (%.1f - %.1f) %7.2f x baseline\n", name, ms.Median, ms.Min, ms.Max,
                    ms.Median / baseline);
    };
    std::printf("%-28s %9.2f ms\n", "baseline: std::sort ints", baseline);

    std::vector<ImageRow> copy;
    report("copy rows (plain vector)", TimeRuns(runs, [] {}, [&] { copy = rows; }));
    report("fill the model", TimeRuns(runs, [&] { copy = rows; model.Clear(); },
                                      [&] { model.SetRows("/home/user/Pictures/", std::move(copy), ImageListTotals{}, count); }));

    // A click on a header must stay under 0.3 s per key even at a million rows: the first
    // sort after the rows change ranks their names, the others reuse the ranks; a second
    // click on the same header reverses.
    const double targetMs = 300.0 * double(count) / 1e6;
    auto reportSort = [&](const char *name, Spread ms) {
        std::printf("%-28s %9.2f ms (%.1f - %.1f) %7.2f x baseline   target <= %.0f ms at this count\n", name,
                    ms.Median, ms.Min, ms.Max, ms.Median / baseline, targetMs);
    };
    reportSort("first sort (by name)",
               TimeRuns(runs, [&] { copy = rows; model.SetRows("/home/user/Pictures/", std::move(copy), ImageListTotals{}, count); },
                        [&] { model.SortByKey(skName); }));
    // The memory a sort takes beyond the rows: the first ranks the names, the next reuse them.
    copy = rows;
    model.SetRows("/home/user/Pictures/", std::move(copy), ImageListTotals{}, count);
    const double filledMb = StatusMegabytes("VmRSS:");
    ResetPeak();
    model.SortByKey(skName);
    const double firstPeakMb = StatusMegabytes("VmHWM:"), rankedMb = StatusMegabytes("VmRSS:");
    ResetPeak();
    model.SortByKey(skWidth);
    const double nextPeakMb = StatusMegabytes("VmHWM:");
    static const char *const keyNames[] = {"extension", "width", "height", "name"};
    for (int key = skExtension; key <= skName; ++key) {
        const std::string sortName = std::string("sort by ") + keyNames[key];
        reportSort(sortName.c_str(), TimeRuns(runs, [&] { model.ResetSort(); }, [&] { model.SortByKey(key); }));
        reportSort("  reverse (second click)", TimeRuns(runs, [&] { model.ResetSort(); model.SortByKey(key); },
                                                       [&] { model.SortByKey(key); }));
    }
    RowOrder order;
    report("order by name, no model", TimeRuns(runs, [] {}, [&] { order = SortedOrder(rows, SortState{skName, 0}); }));
    report("order by name, key texts", TimeRuns(runs, [] {}, [&] { order = SortedOrderByText(rows, SortState{skName, 0}); }));
    report("back to unsorted", TimeRuns(runs, [&] { model.SortByKey(skName); }, [&] { model.SortUnsorted(); }));
    view.selectAll();
    reportSort("sort by width, all selected", TimeRuns(runs, [&] { model.ResetSort(); }, [&] { model.SortByKey(skWidth); }));
    std::printf("memory a sort takes beyond the rows: the first %.1f MB (%.1f MB kept), the next %.1f MB\n",
                firstPeakMb - filledMb, rankedMb - filledMb, nextPeakMb - rankedMb);
    // The window holds one set of rows; the bench holds its own besides, and a copy at times.
    std::printf("the bench's process: %.1f MB resident (two sets of the rows), %.1f MB peak\n",
                StatusMegabytes("VmRSS:"), StatusMegabytes("VmHWM:"));
    return 0;
}
