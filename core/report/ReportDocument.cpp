/*
 * Collects text in runs that each carry a font, and writes them out as RTF or as UTF-8 plain text.
 * It also works out how many spaces pad text to a width. Write joins text onto the last run when
 * the font matches and that run is not a padding run. WritePadding always starts a run of its own
 * that carries a right-aligned stop in twips. WriteRtf first builds font and colour tables from
 * every run. It then writes each run with its font, size, colour and weight, turns a padding run
 * into a tab to its stop, and turns each newline into a paragraph break. SaveReportFile picks one
 * writer and stores its bytes with an atomic write.
 */
#include "core/report/ReportDocument.h"

#include <QByteArray>
#include <QStringList>

#include "core/DisplayText.h"
#include "core/look/LookValues.h"

namespace quillet {

void ReportDocument::Write(const QString &text)
{
    if (text.isEmpty())
        return;
    // Joining only onto a run whose PadStop is 0 keeps each padding run whole, so it still becomes
    // one tab in the RTF.
    if (!runs_.empty() && runs_.back().Font == font_ && runs_.back().PadStop == 0)
        runs_.back().Text += text;
    else
        runs_.push_back(ReportRun{font_, text});
}

void ReportDocument::WritePadding(const QString &blanks, int stopTwips)
{
    if (blanks.isEmpty())
        return;
    // A stop at or below 0 is stored as 0. Such blanks are then written as ordinary text, and
    // later Write calls may join onto them.
    runs_.push_back(ReportRun{font_, blanks, stopTwips > 0 ? stopTwips : 0});
}

QString ReportDocument::PlainText() const
{
    QString text;
    for (const ReportRun &run : runs_)
        text += run.Text;
    return text;
}

namespace {

// Returns the entry's index, appending it first when absent. The first pass over the runs builds a
// table, and later lookups find the same indexes.
int IndexOf(QList<QString> &list, const QString &value)
{
    qsizetype index = list.indexOf(value);
    if (index < 0) {
        list.append(value);
        index = list.size() - 1;
    }
    return int(index);
}

int IndexOf(QList<ReportColour> &list, const ReportColour &value)
{
    qsizetype index = list.indexOf(value);
    if (index < 0) {
        list.append(value);
        index = list.size() - 1;
    }
    return int(index);
}

void AppendEscaped(QByteArray &out, const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The three characters that RTF gives meaning to are escaped, and tab and newline become
        // control words.
        if (c == '\\' || c == '{' || c == '}') {
            out.append('\\').append(char(c));
        } else if (c == '\t') {
            out.append("\\tab ");
        } else if (c == '\n') {
            out.append("\\par\n");
        } else if (c == '\r') {
            // a lone carriage return is no line of its own
        } else if (c >= 0x20 && c < 0x80) {
            out.append(char(c));
        } else if (c < 0x20) {
            // other control characters have no place in the report
        } else {
            // \u takes a signed 16-bit number; "?" stands in for readers without Unicode.
            out.append("\\u").append(QByteArray::number(int(std::int16_t(c)))).append('?');
        }
    }
}

// RTF measures lengths in twips, 20 to the point, while paragraph values and tab stops are kept in
// points.
constexpr int TwipsPerPoint = 20;

// A paragraph's format, with a right-aligned stop at padStop when it is above 0; the
// stops in ascending order, as readers expect them.
QByteArray ParagraphFormat(const ReportParagraph &paragraph, int padStop)
{
    QByteArray out("\\pard\\ql");
    out.append("\\li").append(QByteArray::number(paragraph.LeftIndent * TwipsPerPoint));
    // \fi is measured from \li, hence the difference. For example, first 10 pt and left 20 pt give
    // -200.
    out.append("\\fi").append(QByteArray::number((paragraph.FirstIndent - paragraph.LeftIndent) * TwipsPerPoint));
    out.append("\\ri").append(QByteArray::number(paragraph.RightIndent * TwipsPerPoint));
    // padStop is already in twips. With stops at 36 and 72 pt and padStop 1000, the output is
    // "\tx720\tqr\tx1000\tx1440". A padStop equal to a tab stop replaces that plain stop.
    bool padStopWritten = padStop <= 0;
    for (int stop : paragraph.TabStops) {
        const int twips = stop * TwipsPerPoint;
        if (!padStopWritten && padStop <= twips) {
            out.append("\\tqr\\tx").append(QByteArray::number(padStop));
            padStopWritten = true;
            if (padStop == twips)
                continue;
        }
        out.append("\\tx").append(QByteArray::number(twips));
    }
    if (!padStopWritten)
        out.append("\\tqr\\tx").append(QByteArray::number(padStop));
    out.append('\n');
    return out;
}

}  // namespace

QByteArray WriteRtf(const ReportDocument &document)
{
    QList<QString> fonts;
    QList<ReportColour> colours;
    for (const ReportRun &run : document.Runs()) {
        IndexOf(fonts, run.Font.Family);
        IndexOf(colours, run.Font.Colour);
    }
    // A default font keeps \deff0 pointing at a real table entry even when there are no runs.
    if (fonts.isEmpty())
        fonts.append(QString::fromLatin1(look::family::TimesNewRoman));

    QByteArray out("{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out.append("{\\f").append(QByteArray::number(i)).append("\\fnil\\fcharset204 ");
        AppendEscaped(out, fonts[i]);
        out.append(";}");
    }
    out.append("}\n{\\colortbl ;");  // entry 0 is the reader's automatic colour
    for (const ReportColour &colour : colours) {
        out.append("\\red").append(QByteArray::number(colour.Red));
        out.append("\\green").append(QByteArray::number(colour.Green));
        out.append("\\blue").append(QByteArray::number(colour.Blue)).append(';');
    }
    out.append("}\n");
    const ReportParagraph &paragraph = document.Paragraph;
    out.append(ParagraphFormat(paragraph, 0));
    bool padStopSet = false;  // the current paragraph has a right-aligned stop
    for (const ReportRun &run : document.Runs()) {
        // A padding run redefines the paragraph with its right-aligned stop before the tab that
        // reaches it.
        if (run.PadStop > 0) {
            out.append(ParagraphFormat(paragraph, run.PadStop));
            padStopSet = true;
        }
        // These lookups always find an entry, since both tables were built from these same runs.
        out.append("\\f").append(QByteArray::number(IndexOf(fonts, run.Font.Family)));
        // \fs counts half-points, so 12 pt is written as 24.
        out.append("\\fs").append(QByteArray::number(run.Font.PointSize * 2));
        // Shifted by one because colour entry 0 is left for the reader's automatic colour.
        out.append("\\cf").append(QByteArray::number(IndexOf(colours, run.Font.Colour) + 1));
        out.append(run.Font.Bold ? "\\b " : "\\b0 ");
        // The padding run's blanks are not written; the RTF gets only a tab to its stop.
        if (run.PadStop > 0) {
            out.append("\\tab ");
            continue;
        }
        // The right-aligned stop ends with its paragraph.
        const QStringList lines = run.Text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                out.append("\\par\n");
                // The plain format is restored only after a stop was set, so later paragraphs do
                // not inherit the right-aligned stop.
                if (padStopSet)
                    out.append(ParagraphFormat(paragraph, 0));
                padStopSet = false;
            }
            AppendEscaped(out, lines[i]);
        }
    }
    out.append("\n}\n");
    return out;
}

QByteArray WritePlainText(const ReportDocument &document) { return document.PlainText().toUtf8(); }

// Counts the whole blanks that fit in the gap, rounded down. For example, width 100, text 70 and
// space 7 give 4. A non-positive space width or no gap gives 0.
int PaddingBlanks(int width, int textWidth, int spaceWidth)
{
    if (spaceWidth <= 0 || width <= textWidth)
        return 0;
    return (width - textWidth) / spaceWidth;
}

// Mode 1 pads in front, which aligns the text right. Mode 2 splits the blanks around the text. Any
// other mode pads behind.
QString PadWithBlanks(const QString &text, int blanks, int mode)
{
    if (blanks <= 0)
        return text;
    const QString spaces(blanks, QLatin1Char(' '));
    switch (mode) {
    case 1:
        return spaces + text;
    case 2: {
        // For example, 5 blanks put 3 in front and 2 behind.
        const int front = (blanks + 1) / 2;  // alternating from the front gives the odd one to it
        return QString(front, QLatin1Char(' ')) + text + QString(blanks - front, QLatin1Char(' '));
    }
    default:
        return text + spaces;
    }
}

}  // namespace quillet

#include <QFile>

#include "core/io/AtomicFile.h"

namespace quillet {

bool SaveReportFile(const std::string &path, const ReportDocument &document, bool rtf, QString *error)
{
    // The error text is set only on failure, and only when the caller passes somewhere to put it.
    const QByteArray bytes = rtf ? WriteRtf(document) : WritePlainText(document);
    const AtomicWriteResult written = WriteFileAtomically(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (written.ok())
        return true;
    if (error)
        *error = QString::fromStdString(written.Message());
    return false;
}

}  // namespace quillet
