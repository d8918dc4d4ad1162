#include "core/report/ReportDocument.h"

#include <QByteArray>

#include "core/DisplayText.h"
#include "core/look/Look.h"

namespace quillet {

void ReportDocument::Write(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!runs_.empty() && runs_.back().Font == font_)
        runs_.back().Text += text;
    else
        runs_.push_back(ReportRun{font_, text});
}

QString ReportDocument::PlainText() const
{
    QString text;
    for (const ReportRun &run : runs_)
        text += run.Text;
    return text;
}

namespace {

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

constexpr int TwipsPerPoint = 20;

}  // namespace

QByteArray WriteRtf(const ReportDocument &document)
{
    QList<QString> fonts;
    QList<ReportColour> colours;
    for (const ReportRun &run : document.Runs()) {
        IndexOf(fonts, run.Font.Family);
        IndexOf(colours, run.Font.Colour);
    }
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
    out.append("}\n\\pard\\ql");
    const ReportParagraph &paragraph = document.Paragraph;
    out.append("\\li").append(QByteArray::number(paragraph.LeftIndent * TwipsPerPoint));
    out.append("\\fi").append(QByteArray::number((paragraph.FirstIndent - paragraph.LeftIndent) * TwipsPerPoint));
    out.append("\\ri").append(QByteArray::number(paragraph.RightIndent * TwipsPerPoint));
    for (int stop : paragraph.TabStops)
        out.append("\\tx").append(QByteArray::number(stop * TwipsPerPoint));
    out.append('\n');
    for (const ReportRun &run : document.Runs()) {
        out.append("\\f").append(QByteArray::number(IndexOf(fonts, run.Font.Family)));
        out.append("\\fs").append(QByteArray::number(run.Font.PointSize * 2));
        out.append("\\cf").append(QByteArray::number(IndexOf(colours, run.Font.Colour) + 1));
        out.append(run.Font.Bold ? "\\b " : "\\b0 ");
        AppendEscaped(out, run.Text);
    }
    out.append("\n}\n");
    return out;
}

QByteArray WritePlainText(const ReportDocument &document) { return document.PlainText().toUtf8(); }

int PaddingBlanks(int width, int textWidth, int spaceWidth)
{
    if (spaceWidth <= 0 || width <= textWidth)
        return 0;
    return (width - textWidth) / spaceWidth;
}

QString PadWithBlanks(const QString &text, int blanks, int mode)
{
    if (blanks <= 0)
        return text;
    const QString spaces(blanks, QLatin1Char(' '));
    switch (mode) {
    case 1:
        return spaces + text;
    case 2: {
        const int front = (blanks + 1) / 2;  // alternating from the front gives the odd one to it
        return QString(front, QLatin1Char(' ')) + text + QString(blanks - front, QLatin1Char(' '));
    }
    default:
        return text + spaces;
    }
}

}  // namespace quillet

#include <QFile>
#include <QSaveFile>

namespace quillet {

bool SaveReportFile(const std::string &path, const ReportDocument &document, bool rtf, QString *error)
{
    QSaveFile file(DisplayText(path));
    const QByteArray bytes = rtf ? WriteRtf(document) : WritePlainText(document);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

}  // namespace quillet
