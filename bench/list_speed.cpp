// How fast the main image list takes 100,000 rows and sorts them by each key, as ratios
// against std::sort of 100,000 precomputed integers timed in the same run. The rows are
// made up (no files): names like a camera's, the eight extensions in mixed case, sizes
// spread over 32 bits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QApplication>

#include "core/sorting/SortKeys.h"
#include "windows/main/ImageListView.h"

using namespace quillet;

namespace {

using Clock = std::chrono::steady_clock;

// Median of runs of work, in milliseconds; prepare runs untimed before each.
double MedianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    const double baseline = MedianMs(runs, [&] { scratchNumbers = numbers; },
                                     [&] { std::sort(scratchNumbers.begin(), scratchNumbers.end()); });

    ImageListView view;  // the model with its view attached, as in the window
    view.resize(500, 400);
    ImageListModel &model = view.Model();

    std::printf("%zu rows, median of %d runs\n", count, runs);
    auto report = [&](const char *name, double ms) {
        std::printf("%-28s %9.2f ms  %7.2f x baseline\n", name, ms, ms / baseline);
    };
    report("baseline: std::sort ints", baseline);

    std::vector<ImageRow> copy;
    report("copy rows (plain vector)", MedianMs(runs, [] {}, [&] { copy = rows; }));
    report("fill the model", MedianMs(runs, [&] { copy = rows; model.Clear(); },
                                      [&] { model.SetRows("/home/user/Pictures/", std::move(copy), ImageListTotals{}, count); }));

    static const char *const keyNames[] = {"sort by extension", "sort by width", "sort by height", "sort by name"};
    // A click on a header must stay under 0.3 s per key even at a million rows.
    for (int key = skExtension; key <= skName; ++key) {
        const double ms = MedianMs(runs, [&] { model.ResetSort(); }, [&] { model.SortByKey(key); });
        std::printf("%-28s %9.2f ms  %7.2f x baseline   target <= %.0f ms at this count\n", keyNames[key], ms,
                    ms / baseline, 300.0 * double(count) / 1e6);
    }
    std::vector<std::size_t> order;
    report("order by name, no model", MedianMs(runs, [] {}, [&] { order = SortedOrder(rows, SortState{skName, 0}); }));
    report("reverse (by name)", MedianMs(runs, [] {}, [&] { model.SortReverse(); }));
    report("back to unsorted", MedianMs(runs, [&] { model.SortByKey(skName); }, [&] { model.SortUnsorted(); }));
    view.selectAll();
    report("sort by width, all selected", MedianMs(runs, [&] { model.ResetSort(); }, [&] { model.SortByKey(skWidth); }));
    return 0;
}
