/*
 * Turns a ReportDocument into a QTextDocument and prints it. ReportTextDocument gives every
 * paragraph the report's one paragraph format, with its point measures converted to layout pixels,
 * and adds each run's text in that run's font and colour. PrintReport builds a new document each
 * time and hands it to the printer.
 */
#include "windows/stats/ReportPrinting.h"

#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace quillet {

namespace {
// The document lays out in pixels of a 96-pixel-per-inch screen; printing scales it.
qreal PointsToLayout(int points) { return points * 96.0 / 72.0; }
}  // namespace

std::unique_ptr<QTextDocument> ReportTextDocument(const ReportDocument &report)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    QList<QTextOption::Tab> tabs;
    for (int stop : report.Paragraph.TabStops)
        tabs.append(QTextOption::Tab(PointsToLayout(stop), QTextOption::LeftTab));
    block.setTabPositions(tabs);
    block.setLeftMargin(PointsToLayout(report.Paragraph.LeftIndent));
    // Qt measures the text indent from the left margin, so the first-line indent becomes a
    // difference: LeftIndent 36 and FirstIndent 0 give -36 points, or -48 pixels, which is a
    // hanging first line.
    block.setTextIndent(PointsToLayout(report.Paragraph.FirstIndent - report.Paragraph.LeftIndent));
    block.setRightMargin(PointsToLayout(report.Paragraph.RightIndent));

    QTextCursor cursor(document.get());
    cursor.setBlockFormat(block);
    for (const ReportRun &run : report.Runs()) {
        QTextCharFormat format;
        format.setFontFamilies({run.Font.Family});
        format.setFontPointSize(run.Font.PointSize);
        format.setFontWeight(run.Font.Bold ? QFont::Bold : QFont::Normal);
        format.setForeground(QColor(run.Font.Colour.Red, run.Font.Colour.Green, run.Font.Colour.Blue));
        // A newline inside a run starts a new paragraph with the same block format, and the text
        // after it keeps the run's character format.
        const QStringList lines = run.Text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(block);
            cursor.insertText(lines[i], format);
        }
    }
    return document;
}

void PrintReport(const ReportDocument &report, QPrinter &printer)
{
    printer.setDocName(QStringLiteral("Quillet"));
    ReportTextDocument(report)->print(&printer);
}

}  // namespace quillet
