#pragma once
// The lines of the statistics window as titles and values, without their look: the
// window draws them in its fonts and colours, quillet-scan prints them.

#include <vector>

#include <QLocale>
#include <QString>

#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"

namespace quillet {

// How a value is shown.
enum class StatisticsValueLook {
    Count,       // a number
    ReadErrors,  // a number that tells of read errors (red in the window)
    Time,        // the elapsed time text
    Notice,      // a notice without value ("Scanning aborted"), at the right end of the first line
};

// One title with its value. Continues: it stands on the same window line as the item
// before it (", files - " after the folders, ", read error: " after the counts).
struct StatisticsLine {
    QString label;
    QString value;
    StatisticsValueLook look = StatisticsValueLook::Count;
    bool continues = false;
};
using StatisticsLineList = std::vector<StatisticsLine>;

// The one line of the loaded list: files seen, images processed, read errors if any.
StatisticsLineList ListStatisticsLines(const ImageListTotals &totals, int languageIndex,
                                       const QLocale &locale = QLocale());

// The three lines of a scan with its subfolders (time; folders and files; images found
// and read errors if any), then "Scanning aborted" when the scan was stopped.
StatisticsLineList ScanStatisticsLines(const ScanResults &scan, int languageIndex,
                                       const QLocale &locale = QLocale());

}  // namespace quillet
