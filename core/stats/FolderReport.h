#pragma once
// The report of the statistics by folders: the scanned folder, a header line, and one
// line per folder that holds images (count, a mark per group, the folder's key).

#include <functional>

#include <QString>

#include "core/report/ReportDocument.h"
#include "core/stats/FolderScan.h"

namespace quillet {

// Pads a text with blanks in front to a width in pixels of the table's mark font.
using PadInFront = std::function<QString(const QString &text, int width)>;
// Called once per FolderRows entry while the report is built.
using ReportStep = std::function<void()>;

// indent: the first-line and right indent in points (3 on a 96-pixel-per-inch screen).
void BuildFolderReport(ReportDocument &document, const QString &scannedFolder, const FolderRowList &rows,
                       int languageIndex, const PadInFront &pad, int indent = 3, const ReportStep &step = {});

}  // namespace quillet
