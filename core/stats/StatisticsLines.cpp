/*
 * Turns the totals of the loaded list, or the results of a folder scan, into title and value pairs
 * with numbers formatted for a locale. The read-error line and the "aborted" notice are added only
 * when they apply.
 */
#include "core/stats/StatisticsLines.h"

#include <numeric>

#include "core/DisplayText.h"
#include "core/stats/ElapsedTime.h"
#include "core/stats/StatisticsTexts.h"

namespace quillet {

namespace {

}  // namespace

StatisticsLineList ListStatisticsLines(const ImageListTotals &totals, int languageIndex, const QLocale &locale)
{
    const StatisticsTexts &texts = StatTexts();
    // Index 0 of GroupCounts is shown as the total of files. Every later group is summed as the
    // images processed.
    const std::uint64_t processed =
        std::accumulate(totals.GroupCounts.begin() + 1, totals.GroupCounts.end(), std::uint64_t(0));
    StatisticsLineList lines{
        {texts.totalFiles[languageIndex], DisplayNumber(totals.GroupCounts[0], locale)},
        {texts.processed[languageIndex], DisplayNumber(processed, locale), StatisticsValueLook::Count, true},
    };
    // The read-error line appears only when at least one file fell into the unknown size class. It
    // continues the same window line as the counts.
    if (totals.SizeClassCounts[scUnknown] > 0)
        lines.push_back({texts.readError[languageIndex], DisplayNumber(totals.SizeClassCounts[scUnknown], locale),
                         StatisticsValueLook::ReadErrors, true});
    return lines;
}

StatisticsLineList ScanStatisticsLines(const ScanResults &scan, int languageIndex, const QLocale &locale)
{
    const StatisticsTexts &texts = StatTexts();
    StatisticsLineList lines{
        {texts.scanningTime[languageIndex], FormatElapsed(scan.ScanTime, languageIndex), StatisticsValueLook::Time},
        {texts.scanned[languageIndex] + texts.folders[languageIndex], DisplayNumber(scan.ScanFolders, locale)},
        {texts.files[languageIndex], DisplayNumber(scan.ScanFiles, locale), StatisticsValueLook::Count, true},
        {texts.found[languageIndex], DisplayNumber(scan.ScanFound, locale)},
    };
    if (scan.ScanSizeClassCounts[scUnknown] > 0)
        lines.push_back({texts.readError[languageIndex], DisplayNumber(scan.ScanSizeClassCounts[scUnknown], locale),
                         StatisticsValueLook::ReadErrors, true});
    if (scan.Stopped)
        lines.push_back({texts.scanningAborted[languageIndex], QString(), StatisticsValueLook::Notice});
    return lines;
}

}  // namespace quillet
