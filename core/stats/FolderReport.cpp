#include "core/stats/FolderReport.h"

#include <algorithm>

#include <QFile>
#include <QLocale>

#include "core/DisplayText.h"
#include "core/look/LookValues.h"
#include "core/stats/StatisticsTexts.h"

namespace quillet {

namespace {
const ReportColour black = ReportColourOf(look::rgb::Black);
const ReportColour purple = ReportColourOf(look::rgb::Purple);
const ReportColour maroon = ReportColourOf(look::rgb::Maroon);
const ReportColour blue = ReportColourOf(look::rgb::Blue);
const QString timesNewRoman = QString::fromLatin1(look::family::TimesNewRoman);
const QString tahoma = QString::fromLatin1(look::family::Tahoma);
}  // namespace

void BuildFolderReport(ReportDocument &document, const QString &scannedFolder, const FolderRowList &rows,
                       int languageIndex, const PadInFront &pad, int indent, const ReportStep &step,
                       int dotsPerInch, const KindSet &kinds)
{
    const int groups = kinds.ShownGroupCount();
    const FolderTableTexts &texts = StatDirTexts();
    const QLocale locale;
    // The blanks in front of a count, apart, so that the RTF can put the count flush
    // right where the blanks end: the indent plus the padded width.
    const auto writePadded = [&](const QString &text, int width) {
        const QString padded = pad(text, width);
        const qsizetype blanks = padded.endsWith(text) ? padded.size() - text.size() : 0;
        document.WritePadding(padded.left(blanks), indent * 20 + width * 1440 / std::max(dotsPerInch, 1));
        document.Write(padded.mid(blanks));
    };
    document.Clear();
    // A stop per group column, then the path's; the columns past the eight follow them
    // at the same pitch and push the path along.
    QList<int> stops{55, 75, 100, 120, 140, 165, 190, 215};
    for (int group = EightGroupCount; group < groups; ++group)
        stops.append(stops.back() + 25);
    stops.append(stops.back() + 30);
    document.Paragraph = ReportParagraph{stops, indent, indent, indent};

    document.SetFont({timesNewRoman, 14, purple, false});
    document.Write(scannedFolder);
    document.LineBreak();

    document.SetFont({timesNewRoman, 9, maroon, false});
    // The header's few blanks are measured in the marks' font but written in its own,
    // smaller one: it is no flush-right column, and stays as blanks.
    document.Write(pad(texts.reportQuantity[languageIndex], 69));
    for (int group = 1; group < groups; ++group) {
        document.Tab();
        document.Write(QLatin1String(kinds.Row(group).ReportColumn));
    }
    document.Tab();
    document.Write(texts.reportFilePath[languageIndex]);
    document.LineBreak();

    for (const FolderRow &row : rows) {
        if (step)
            step();
        if (row.Images == 0)
            continue;
        document.SetFont({tahoma, 10, black, false});
        writePadded(DisplayNumber(row.Images, locale), 60);
        document.SetBold(true);
        for (int group = 1; group < groups; ++group) {
            document.Tab();
            document.Write(QStringLiteral("  "));
            if (row.HasGroup(group))
                document.Write(QLatin1String(kinds.Row(group).Mark));
        }
        document.SetFont({timesNewRoman, 10, blue, false});
        document.Tab();
        document.Write(DisplayText(row.Key));
        document.LineBreak();
    }
}

PadInFront PadInFrontBy(TextWidth markWidth)
{
    return [markWidth = std::move(markWidth)](const QString &text, int width) {
        const int blanks = PaddingBlanks(width, markWidth(text), markWidth(QStringLiteral(" ")));
        return PadWithBlanks(text, blanks, 1);
    };
}

ReportDocument FolderReportOfScan(const ScanResults &scan, int languageIndex, const TextWidth &markWidth,
                                  int dotsPerInch, const ReportStep &step, const KindSet &kinds)
{
    ReportDocument document;
    const int indent = qRound(2.0 * dotsPerInch / 72.0);
    BuildFolderReport(document, DisplayText(scan.ScannedFolder), scan.FolderRows,
                      languageIndex, PadInFrontBy(markWidth), indent, step, dotsPerInch, kinds);
    return document;
}

}  // namespace quillet
