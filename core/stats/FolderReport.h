#pragma once
// The report of the statistics by folders: the scanned folder, a header line, and one
// line per folder that holds images (count, a mark per group, the folder's key).

#include <functional>

#include <QString>

#include "core/look/LookValues.h"
#include "core/report/ReportDocument.h"
#include "core/stats/FolderScan.h"

namespace quillet {

// Pads a text with blanks in front to a width in pixels of the table's mark font.
using PadInFront = std::function<QString(const QString &text, int width)>;
// The width of a text in pixels of the table's mark font.
using TextWidth = std::function<int(const QString &text)>;
// Called once per FolderRows entry while the report is built.
using ReportStep = std::function<void()>;

// indent: the first-line and right indent in points (3 on a 96-pixel-per-inch screen);
// dotsPerInch: the screen pad measures on; kinds: a column for each kind listed.
void BuildFolderReport(ReportDocument &document, const QString &scannedFolder, const FolderRowList &rows,
                       int languageIndex, const PadInFront &pad, int indent = 3, const ReportStep &step = {},
                       int dotsPerInch = 96, const KindSet &kinds = {});

// The font the report pads in: the table's marks, "Tahoma" 10 point bold, drawn 13 pixels
// high as on a 96-pixel-per-inch screen. A measure in any other font gives other blanks.
inline constexpr const char *ReportMarkFamily = look::family::Tahoma;
inline constexpr int ReportMarkPixels = look::PointsToPixels(10);
inline constexpr bool ReportMarkBold = true;

// As many whole blanks in front as fit into the width left beside the text (PadToWidth
// in mode 1), measured by markWidth.
PadInFront PadInFrontBy(TextWidth markWidth);

// The report of a scan as the statistics-by-folders window saves it: padded by markWidth,
// indented by 2 points per 72 of dotsPerInch (3 points at 96).
ReportDocument FolderReportOfScan(const ScanResults &scan, int languageIndex, const TextWidth &markWidth,
                                  int dotsPerInch = 96, const ReportStep &step = {}, const KindSet &kinds = {});

}  // namespace quillet
