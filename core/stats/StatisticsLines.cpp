#include "core/stats/StatisticsLines.h"

#include <numeric>

#include "core/stats/ElapsedTime.h"
#include "core/stats/StatisticsTexts.h"

namespace quillet {

namespace {

QString Number(const QLocale &locale, std::uint64_t value) { return locale.toString(qulonglong(value)); }

}  // namespace

StatisticsLineList ListStatisticsLines(const ImageListTotals &totals, int languageIndex, const QLocale &locale)
{
    const StatisticsTexts &texts = StatTexts();
    const std::uint64_t processed =
        std::accumulate(totals.GroupCounts.begin() + 1, totals.GroupCounts.end(), std::uint64_t(0));
    StatisticsLineList lines{
        {texts.totalFiles[languageIndex], Number(locale, totals.GroupCounts[0])},
        {texts.processed[languageIndex], Number(locale, processed), StatisticsValueLook::Count, true},
    };
    if (totals.SizeClassCounts[scUnknown] > 0)
        lines.push_back({texts.readError[languageIndex], Number(locale, totals.SizeClassCounts[scUnknown]),
                         StatisticsValueLook::ReadErrors, true});
    return lines;
}

StatisticsLineList ScanStatisticsLines(const ScanResults &scan, int languageIndex, const QLocale &locale)
{
    const StatisticsTexts &texts = StatTexts();
    StatisticsLineList lines{
        {texts.scanningTime[languageIndex], FormatElapsed(scan.ScanTime, languageIndex), StatisticsValueLook::Time},
        {texts.scanned[languageIndex] + texts.folders[languageIndex], Number(locale, scan.ScanFolders)},
        {texts.files[languageIndex], Number(locale, scan.ScanFiles), StatisticsValueLook::Count, true},
        {texts.found[languageIndex], Number(locale, scan.ScanFound)},
    };
    if (scan.ScanSizeClassCounts[scUnknown] > 0)
        lines.push_back({texts.readError[languageIndex], Number(locale, scan.ScanSizeClassCounts[scUnknown]),
                         StatisticsValueLook::ReadErrors, true});
    if (scan.Stopped)
        lines.push_back({texts.scanningAborted[languageIndex], QString(), StatisticsValueLook::Notice});
    return lines;
}

}  // namespace quillet
