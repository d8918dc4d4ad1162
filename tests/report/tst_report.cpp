// The report model and its writers: the folder report's text, RTF that a reader parses
// back to the same text with its fonts and colours (Cyrillic included), plain text,
// padding, and a save that fails without harming the file that was there.

#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/report/ReportDocument.h"
#include "core/stats/FolderReport.h"
#include "tests/support/TestFiles.h"

using namespace quillet;

namespace {

// A minimal RTF reader: checks the braces balance and collects the fonts table, the
// colours table and the text of the body (\tab, \par, \uN?, escaped characters).
struct ParsedRtf {
    bool balanced = false;
    QStringList fonts;
    QList<ReportColour> colours;
    QString text;
    // The tab stops of each paragraph format (\\pard), right-aligned ones negative.
    QList<QList<int>> paragraphStops;
};

ParsedRtf ParseRtf(const QByteArray &rtf)
{
    ParsedRtf parsed;
    int depth = 0;
    QString destination;  // "fonttbl", "colortbl" or empty for the body
    int destinationDepth = 0;
    QString fontName;
    ReportColour colour;
    bool colourSet = false;  // an entry without components is the reader's automatic colour
    int skip = 0;  // characters to skip after \uN
    bool rightStop = false;  // the next \tx is right-aligned
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (destination == "fonttbl" && depth == destinationDepth + 1 && !fontName.isEmpty()) {
                parsed.fonts << fontName.trimmed().chopped(1);
                fontName.clear();
            }
            if (depth == destinationDepth && !destination.isEmpty())
                destination.clear();
            if (--depth < 0)
                return parsed;
            continue;
        }
        if (c == '\\') {
            const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
            if (next == '\\' || next == '{' || next == '}') {
                if (destination.isEmpty())
                    parsed.text += QChar(next);
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(uchar(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k]))))
                ++k;
            while (k < rtf.size() && std::isdigit(uchar(rtf[k])))
                ++k;
            const int number = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            i = k - 1;
            if (word == "fonttbl" || word == "colortbl") {
                destination = QString::fromLatin1(word);
                destinationDepth = depth;
            } else if (destination == "colortbl") {
                colourSet = true;
                if (word == "red")
                    colour.Red = std::uint8_t(number);
                else if (word == "green")
                    colour.Green = std::uint8_t(number);
                else if (word == "blue")
                    colour.Blue = std::uint8_t(number);
            } else if (destination.isEmpty()) {
                if (word == "tab")
                    parsed.text += '\t';
                else if (word == "par")
                    parsed.text += '\n';
                else if (word == "pard")
                    parsed.paragraphStops.append(QList<int>());
                else if (word == "tqr")
                    rightStop = true;
                else if (word == "tx" && !parsed.paragraphStops.isEmpty()) {
                    parsed.paragraphStops.last() << (rightStop ? -number : number);
                    rightStop = false;
                }
                else if (word == "u") {
                    parsed.text += QChar(char16_t(std::uint16_t(std::int16_t(number))));
                    skip = 1;
                }
            }
            continue;
        }
        if (c == '\n' || c == '\r')
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (destination == "fonttbl")
            fontName += QChar(c);
        else if (destination == "colortbl" && c == ';' && depth == destinationDepth) {
            if (colourSet)
                parsed.colours << colour;
            colour = {};
            colourSet = false;
        } else if (destination.isEmpty() && depth == 1)
            parsed.text += QChar(c);
    }
    parsed.balanced = depth == 0;
    return parsed;
}

FolderRowList SampleRows()
{
    return {
        FolderRow{"..", std::uint16_t(1 << 6 | 1 << 2), 1234},
        FolderRow{"../empty/", 0, 0},
        FolderRow{"../Папка {1}\\/", std::uint16_t(1 << 5), 2},
    };
}

// Padding in front by a fixed number of blanks per width, to keep the test free of fonts.
QString PadByTens(const QString &text, int width) { return PadWithBlanks(text, width / 10 - int(text.size()), 1); }

}  // namespace

class TestReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void folderReportText_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << 0
                                 << QString::fromUtf8("/img/\n"
                                                      "Quantity\tICO\tBMP\tGIF\tJPG\tJPeG\tPNG\tEMF\tWMF\tFile path\n"
                                                      " 1,234\t  \t  B\t  \t  \t  \t  P\t  \t  \t..\n"
                                                      "     2\t  \t  \t  \t  \t  Je\t  \t  \t  \t../Папка {1}\\/\n");
        QTest::newRow("Russian") << 1
                                 << QString::fromUtf8("/img/\n"
                                                      "Кол-во\tICO\tBMP\tGIF\tJPG\tJPeG\tPNG\tEMF\tWMF\tПуть к файлу\n"
                                                      " 1,234\t  \t  B\t  \t  \t  \t  P\t  \t  \t..\n"
                                                      "     2\t  \t  \t  \t  \t  Je\t  \t  \t  \t../Папка {1}\\/\n");
    }
    // Folders without images have no line; the header and the rows carry tabs, two
    // blanks per group column and the marks.
    void folderReportText()
    {
        QFETCH(int, language);
        QFETCH(QString, expected);
        ReportDocument report;
        int steps = 0;
        BuildFolderReport(report, "/img/", SampleRows(), language, PadByTens, 3, [&steps] { ++steps; });
        QCOMPARE(report.PlainText(), expected);
        QCOMPARE(steps, 3);  // every entry, those without images included
        QCOMPARE(WritePlainText(report), expected.toUtf8());
    }

    // With the newer kinds, their columns follow the eight at the same pitch, and the
    // path's stop moves on past them.
    void folderReportWithMoreKinds()
    {
        ReportDocument report;
        FolderRowList rows{FolderRow{"..", std::uint16_t(1 << 6 | 1 << 9 | 1 << 14), 3}};
        BuildFolderReport(report, "/img/", rows, 0, PadByTens, 3, {}, 96, ListedKinds(true));
        QCOMPARE(report.PlainText(),
                 QString("/img/\n"
                         "Quantity\tICO\tBMP\tGIF\tJPG\tJPeG\tPNG\tEMF\tWMF\tWEBP\tAVIF\tHEIC\tJXL\tTIFF\tSVG\tFile path\n"
                         "     3\t  \t  \t  \t  \t  \t  P\t  \t  \t  Wp\t  \t  \t  \t  \t  S\t..\n"));
        QCOMPARE(report.Paragraph.TabStops,
                 (QList<int>{55, 75, 100, 120, 140, 165, 190, 215, 240, 265, 290, 315, 340, 365, 395}));
    }

    // The RTF parses back to the plain text, with its fonts, colours and tab stops.
    void rtfReadsBack()
    {
        ReportDocument report;
        BuildFolderReport(report, QString::fromUtf8("/фото/"), SampleRows(), 1, PadByTens);
        const QByteArray rtf = WriteRtf(report);
        for (char c : rtf)
            QVERIFY2(uchar(c) < 0x80, "RTF is 7-bit");
        QVERIFY(rtf.startsWith("{\\rtf1"));
        const ParsedRtf parsed = ParseRtf(rtf);
        QVERIFY(parsed.balanced);
        // The blanks in front of the counts are a tab to a right-aligned stop in the RTF;
        // everything else is the plain text.
        QString plain = report.PlainText();
        plain.replace(QRegularExpression(QStringLiteral("\n +([0-9])")), QStringLiteral("\n\t\\1"));
        QCOMPARE(parsed.text, plain);
        QCOMPARE(parsed.fonts, (QStringList{"Times New Roman", "Tahoma"}));
        QCOMPARE(parsed.colours, (QList<ReportColour>{{0x80, 0, 0x80}, {0x80, 0, 0}, {0, 0, 0}, {0, 0, 0xFF}}));
        // The folder line and the header; each row, its count flush right at 3 points + 60
        // pixels of a 96-pixel inch, and the plain format again after it.
        const QList<int> stops{1100, 1500, 2000, 2400, 2800, 3300, 3800, 4300, 4900};
        QList<QList<int>> expected{stops};
        for (int padStop : {60 + 60 * 15, 60 + 60 * 15}) {
            QList<int> padded = stops;
            padded.prepend(-padStop);
            expected << padded << stops;
        }
        QCOMPARE(parsed.paragraphStops, expected);
        QVERIFY(rtf.contains("\\li60\\fi0\\ri60"));
        QVERIFY(rtf.contains("\\f0\\fs28\\cf1\\b0 "));  // the folder: Times New Roman 14, purple
        QVERIFY(rtf.contains("\\f1\\fs20\\cf3\\b "));   // the marks: Tahoma 10 bold black
    }

    // Where unrtf is installed, a reader other than ours finds the same texts. (unrtf
    // 0.21 loses the rest of a word after a \\uN escape, so the sample is ASCII here.)
    void rtfByUnrtf()
    {
        const QString unrtf = QStandardPaths::findExecutable("unrtf");
        if (unrtf.isEmpty())
            QSKIP("unrtf is not installed");
        QTemporaryDir dir;
        ReportDocument report;
        const FolderRowList rows{FolderRow{"..", std::uint16_t(1 << 2), 1234},
                                 FolderRow{"../Photos {1}\\x/", std::uint16_t(1 << 5), 2}};
        BuildFolderReport(report, "/pictures/", rows, 0, PadByTens);
        const std::string path = dir.filePath("report.rtf").toStdString();
        QVERIFY(SaveReportFile(path, report, true));
        QProcess process;
        process.start(unrtf, {"--text", QString::fromStdString(path)});
        QVERIFY(process.waitForFinished());
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains("font table contains 2 fonts"), qPrintable(text));
        for (const char *expected : {"/pictures/", "Quantity", "JPeG", "File path", "1,234", "../Photos {1}\\x/"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    void padding_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("spaceWidth");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("padded");
        QTest::newRow("after") << 30 << 10 << 5 << 0 << "ab    ";
        QTest::newRow("in front") << 30 << 10 << 5 << 1 << "    ab";
        QTest::newRow("alternating, odd") << 25 << 10 << 5 << 2 << "  ab ";
        QTest::newRow("whole blanks only") << 29 << 10 << 5 << 1 << "   ab";
        QTest::newRow("wider than width") << 8 << 10 << 5 << 0 << "ab";
    }
    void padding()
    {
        QFETCH(int, width);
        QFETCH(int, textWidth);
        QFETCH(int, spaceWidth);
        QFETCH(int, mode);
        QFETCH(QString, padded);
        QCOMPARE(PadWithBlanks("ab", PaddingBlanks(width, textWidth, spaceWidth), mode), padded);
    }

    // A save that cannot complete keeps the file that was there and leaves nothing else.
    void failedSaveKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();
        ReportDocument report;
        report.Write("new");
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        bool saved;
        {
            test::AsUnprivilegedUser unprivileged;  // root would write anyway
            saved = SaveReportFile(path.toStdString(), report, false, &error);
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old report"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.txt"});

        QVERIFY(SaveReportFile(path.toStdString(), report, false));
        old.close();
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
