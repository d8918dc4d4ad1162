#pragma once
// A report as runs of text, each in its own font, size, colour and weight, with tabs and
// line breaks inside the text, under one paragraph format (tab stops and indents). The
// same model is written as RTF, as plain text, or laid out for printing.

#include <cstdint>
#include <string>
#include <vector>

#include <QList>
#include <QString>

namespace quillet {

struct ReportColour {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    friend bool operator==(const ReportColour &, const ReportColour &) = default;
};

// A colour given as 0xRRGGBB (the named colours of core/look/LookValues.h).
constexpr ReportColour ReportColourOf(std::uint32_t rgb)
{
    return {std::uint8_t(rgb >> 16 & 0xFF), std::uint8_t(rgb >> 8 & 0xFF), std::uint8_t(rgb & 0xFF)};
}

struct ReportFont {
    QString Family;
    int PointSize = 10;
    ReportColour Colour;
    bool Bold = false;
    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

// Text may hold '\t' (to the next tab stop) and '\n' (a line break). A padding run holds
// only the blanks that put the text after it flush right at PadStop (in twips from the
// left margin): the plain text keeps the blanks, while the RTF sets a right-aligned tab
// stop there, since no two RTF readers give a blank the same width.
struct ReportRun {
    ReportFont Font;
    QString Text;
    int PadStop = 0;
};

// Measures in points. Every line starts at FirstIndent; lines broken by the width start
// at LeftIndent.
struct ReportParagraph {
    QList<int> TabStops;
    int FirstIndent = 0;
    int LeftIndent = 0;
    int RightIndent = 0;
};

class ReportDocument {
public:
    ReportParagraph Paragraph;

    void SetFont(const ReportFont &font) { font_ = font; }
    const ReportFont &Font() const { return font_; }
    void SetBold(bool bold) { font_.Bold = bold; }
    // Appends text in the current font; a run of the same font grows.
    void Write(const QString &text);
    // Appends blanks that right-align what follows at stopTwips (see ReportRun).
    void WritePadding(const QString &blanks, int stopTwips);
    void Tab() { Write(QStringLiteral("\t")); }
    void LineBreak() { Write(QStringLiteral("\n")); }

    const std::vector<ReportRun> &Runs() const { return runs_; }
    // The characters of every run: text, tabs and line breaks.
    QString PlainText() const;
    void Clear() { runs_.clear(); }

private:
    ReportFont font_;
    std::vector<ReportRun> runs_;
};

// The RTF file of the report: a fonts table and a colours table, the paragraph's tab
// stops (\tx) and indents (\li, \fi, \ri) in twips, each run with its font, size, colour
// and weight. A line that begins with padding is a paragraph of its own with a
// right-aligned stop (\tqr) at the padding's stop, reached by a tab. Characters beyond ASCII are written as \uN? so that any script survives;
// "\", "{" and "}" are escaped.
QByteArray WriteRtf(const ReportDocument &document);

// The plain text of the report in UTF-8, lines ended by "\n".
QByteArray WritePlainText(const ReportDocument &document);

// The number of blanks PadToWidth adds: (width - textWidth) / spaceWidth, never below 0.
int PaddingBlanks(int width, int textWidth, int spaceWidth);

// Adds blanks to text: mode 0 after it, mode 1 in front, mode 2 alternately, starting
// in front.
QString PadWithBlanks(const QString &text, int blanks, int mode);

}  // namespace quillet

namespace quillet {

// Writes the report to path as RTF or as plain text through a temporary file that
// replaces path only once everything is written: a failed save leaves no partial file
// and keeps the old one. A path that is not a regular file (a device, a FIFO, a folder,
// or a link to one) is refused; through a link to a regular file, that file is replaced
// and the link stays. Returns false with error set on failure.
bool SaveReportFile(const std::string &path, const ReportDocument &document, bool rtf, QString *error = nullptr);

}  // namespace quillet
