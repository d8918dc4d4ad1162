// The table of image kinds: its rows agree with themselves, and every place that shows
// or takes kinds (filter box, masks, statistics rows, by-folders columns, legend,
// report, quillet-scan's options, totals and help) is built from the table it is given,
// so that a new row reaches all of them.
#include <QtTest>

#include <cstdio>
#include <set>

#include "cli/ScanCommand.h"
#include "core/ImageGroups.h"
#include "core/ImageListing.h"
#include "core/kinds/ImageKinds.h"
#include "core/report/ReportDocument.h"
#include "core/stats/FolderReport.h"
#include "core/stats/StatisticsTexts.h"
#include "core/viewer/PictureFile.h"
#include "tests/support/TestFiles.h"
#include "windows/main/FilterComboBox.h"

using namespace quillet;
using namespace quillet::test;

namespace {

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The program's table with one kind more, as a developer would add it.
constexpr ImageKind ikQxk = ImageKind(ImageKindCount);
constexpr ImageGroup igQxk = ImageGroup(ImageGroupCount);

std::vector<KindRow> TableWithMadeUpKind()
{
    std::vector<KindRow> table(ImageKindTable().begin(), ImageKindTable().end());
    table.push_back({.Group = igQxk, .Name = "QXK",
                     .Extensions = {{{ikQxk, ".qxk", HeaderReader::Svg}, {ImageKind(ImageKindCount + 1), ".qx",
                                                                          HeaderReader::Svg}}},
                     .Mask = "QXK;QX", .FullName = "Quill Experimental Kind",
                     .Caption = "[Q]uill e[X]perimental [K]ind", .Mark = "Q", .ReportColumn = "QXK",
                     .Drawing = KindDrawing::Helper, .Decoder = "qxk", .More = true});
    return table;
}

QString Joined(const QList<FilterPiece> &pieces, bool boldOnly = false)
{
    QString text;
    for (const FilterPiece &piece : pieces) {
        if (!boldOnly || piece.Highlighted)
            text += piece.Text;
    }
    return text;
}

struct CommandRun {
    int Status = -1;
    QByteArray Out, Err;
};

CommandRun RunScan(std::vector<std::string> args, KindTable table)
{
    args.insert(args.begin(), "quillet-scan");
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    char *outText = nullptr, *errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE *out = ::open_memstream(&outText, &outSize);
    std::FILE *err = ::open_memstream(&errText, &errSize);
    CommandRun run;
    run.Status = RunScanCommandWith(nullptr, int(args.size()), argv.data(), out, err, table);
    std::fclose(out);
    std::fclose(err);
    run.Out = QByteArray(outText, qsizetype(outSize));
    run.Err = QByteArray(errText, qsizetype(errSize));
    std::free(outText);
    std::free(errText);
    return run;
}

}  // namespace

class TestImageKinds : public QObject {
    Q_OBJECT

private slots:
    // What the rest of the program assumes of the table: the listed rows numbered 1, 2, ...
    // in table order with the eight first, every kind and extension in one row only, each
    // extension in its row's mask (else the filter would never list it), and a decoder
    // for every kind the viewer draws.
    void tableHoldsTogether()
    {
        std::set<int> kinds;
        std::set<std::string_view> extensions;
        int lastGroup = 0;
        bool newer = false;
        for (const KindRow &row : ImageKindTable()) {
            for (const KindExtension &extension : row.Extensions) {
                if (extension.Text.empty())
                    continue;
                QVERIFY2(kinds.insert(extension.Kind).second, extension.Text.data());
                QVERIFY2(extensions.insert(extension.Text).second, extension.Text.data());
                QVERIFY(extension.Text.starts_with('.'));
                QCOMPARE(KindOfExtension("SOME.NAME" + QString::fromLatin1(extension.Text).toUpper().toStdString()),
                         extension.Kind);
                QCOMPARE(RowOfKind(extension.Kind), &row);
                if (row.Group != igNone) {
                    const std::string masks = FilterMasks(row.Group, ListedKinds(true));
                    QVERIFY2(QString::fromStdString(masks).split(';').contains(
                                 QString::fromLatin1(extension.Text.substr(1)).toUpper()),
                             masks.c_str());
                }
            }
            QVERIFY(row.Drawing == KindDrawing::None || !row.Decoder.empty());
            if (row.Group == igNone)
                continue;
            QCOMPARE(int(row.Group), lastGroup + 1);
            lastGroup = row.Group;
            QVERIFY2(!newer || row.More, row.Name.data());  // the eight come first
            newer = newer || row.More;
            QVERIFY(!row.Name.empty() && !row.Mark.empty() && !row.ReportColumn.empty() && !row.FullName.empty());
            QVERIFY(!CaptionPieces(row.Caption).empty() && CaptionPieces(row.Caption).front().Bold);
        }
        // Every value of ImageKind but none has its row; nothing beyond them.
        QCOMPARE(int(kinds.size()), ImageKindCount - 1);
        QCOMPARE(*kinds.rbegin(), ImageKindCount - 1);
        QCOMPARE(lastGroup, ImageGroupCount - 1);
        QCOMPARE(ListedKinds(false).ShownGroupCount(), EightGroupCount);
        QVERIFY(ImageGroupCount + 1 <= GroupCapacity);  // room for the made-up kind below
    }

    // ".heic" and ".heif" are one kind with one name, wherever the program shows it.
    void heicHasOneName()
    {
        const KindRow &heic = *RowOfKind(ikHeif);
        QCOMPARE(RowOfKind(ikHeic), &heic);
        QCOMPARE(QString::fromLatin1(heic.FullName), QStringLiteral("High Efficiency Image File Format"));
        QCOMPARE(Joined(FilterItemPieces(igHeic)), QStringLiteral(" High Efficiency Image File Format"));
        QCOMPARE(CaptionText(heic.Caption), std::string(heic.FullName));
        QVERIFY(FolderTableLegend(0, ListedKinds(true)).contains(QStringLiteral("\t• H\tHigh Efficiency Image File Format")));
    }

    void captionPieces_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("pieces");  // bold ones in brackets
        QTest::newRow("plain") << "Plain" << QStringList{"Plain"};
        QTest::newRow("bold first") << "[B]it[M]ap [P]icture" << QStringList{"[B]", "it", "[M]", "ap ", "[P]", "icture"};
        QTest::newRow("bold last") << "[J]PEG [XL]" << QStringList{"[J]", "PEG ", "[XL]"};
        QTest::newRow("empty brackets") << "a[]b" << QStringList{"a", "b"};
        QTest::newRow("unclosed") << "a[bc" << QStringList{"a", "[bc]"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void captionPieces()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, pieces);
        const std::string text = caption.toStdString();
        QStringList got;
        for (const CaptionPiece &piece : CaptionPieces(text)) {
            const QString pieceText = QString::fromLatin1(piece.Text.data(), qsizetype(piece.Text.size()));
            got << (piece.Bold ? '[' + pieceText + ']' : pieceText);
        }
        QCOMPARE(got, pieces);
    }

    // A new row is all it takes: the kind is listed, named, counted, marked and offered
    // everywhere, with the "More kinds" option only.
    void madeUpKindReachesEveryPlace()
    {
        const std::vector<KindRow> table = TableWithMadeUpKind();
        const KindSet all(table, true), eight(table, false);

        // Kind and group by name.
        QCOMPARE(KindOfExtension("dir/A.QXK", table), ikQxk);
        QCOMPARE(KindOfExtension("b.qx", table), ImageKind(ImageKindCount + 1));
        QCOMPARE(KindOfExtension("a.qxk"), ikNone);  // not in the program's own table
        QCOMPARE(int(KindToGroup(ikQxk, table)), int(igQxk));
        QCOMPARE(int(KindToGroup(0x80 | ikQxk, table)), int(igQxk));

        // The filter box's items and "All Supported Files".
        QCOMPARE(all.ShownGroupCount(), ImageGroupCount + 1);
        QCOMPARE(eight.ShownGroupCount(), EightGroupCount);
        QCOMPARE(Joined(FilterItemPieces(igQxk, table)), QStringLiteral(" Quill eXperimental Kind"));
        QCOMPARE(Joined(FilterItemPieces(igQxk, table), true), QStringLiteral(" QXK"));
        QCOMPARE(FilterItemName(all.Row(igQxk)), QStringLiteral("Quill Experimental Kind"));
        QVERIFY(QString::fromStdString(FilterMasks(0, all)).endsWith(QLatin1String(";SVG;QXK;QX;")));
        QVERIFY(!QString::fromStdString(FilterMasks(0, eight)).contains(QLatin1String("QXK")));
        QCOMPARE(FilterMasks(igQxk, all), std::string("QXK;QX;"));
        QCOMPARE(FilterIndexOfName("qxk", all), int(igQxk));
        QCOMPARE(FilterIndexOfName("qxk", eight), -1);

        // The statistics window's rows and the by-folders legend.
        GroupCountArray counts{};
        counts[igPng] = 2;
        counts[igQxk] = 5;
        const std::vector<KindCount> rows = CountedKinds(counts, table);
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows.back().Row, &all.Row(igQxk));
        QCOMPARE(rows.back().Count, std::uint64_t(5));
        QVERIFY(FolderTableLegend(0, all).contains(QStringLiteral("\r\t• Q\tQuill Experimental Kind\r\r")));
        QVERIFY(!FolderTableLegend(0, eight).contains(QStringLiteral("Quill")));

        // The report's column and mark.
        ReportDocument report;
        const FolderRowList folders{FolderRow{"..", std::uint16_t(1 << igPng | 1 << igQxk), 7}};
        BuildFolderReport(report, "/img/", folders, 0, [](const QString &text, int) { return text; }, 3, {}, 96, all);
        const QStringList lines = report.PlainText().split('\n');
        QVERIFY2(lines.value(1).endsWith(QLatin1String("\tSVG\tQXK\tFile path")), qPrintable(lines.value(1)));
        QVERIFY2(lines.value(2).endsWith(QLatin1String("\t  \t  Q\t..")), qPrintable(lines.value(2)));

        // quillet-scan: --filter takes it with --kinds all only; --help, --count and the
        // folder table name it.
        Scratch scratch;
        scratch.Write("a.png", PngBytes(2, 2));
        CommandRun run = RunScan({"--kinds", "all", "--filter", "qxk", scratch.Path()}, table);
        QCOMPARE(run.Status, 0);
        run = RunScan({"--filter", "qxk", scratch.Path()}, table);
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains("use ICO, BMP, GIF, JPG, JPEG, PNG, EMF or WMF\n"), run.Err.constData());
        run = RunScan({"--kinds", "all", "--filter"}, table);
        QVERIFY2(run.Err.contains("TIFF, SVG or QXK\n"), run.Err.constData());
        run = RunScan({"--kinds", "all", "--count", scratch.Path()}, table);
        QVERIFY2(run.Out.contains("Kind SVG\t0\nKind QXK\t0\n"), run.Out.constData());
        run = RunScan({"--kinds", "all", "--recursive", scratch.Path()}, table);
        QVERIFY2(run.Out.contains("\tS\tQ\t"), run.Out.constData());
        const QString help = QString::fromStdString(ScanHelpText(table));
        const QString flat = help.simplified();
        QVERIFY2(flat.contains(QLatin1String("\"all\" adds WEBP, AVIF, HEIC (.heic, .heif), JXL, TIFF (.tif, .tiff), "
                                             "SVG and QXK (.qxk, .qx)")),
                 qPrintable(help));
        QVERIFY(flat.contains(QLatin1String("with --kinds all also WEBP, AVIF, HEIC, JXL, TIFF, SVG or QXK")));
        QVERIFY(flat.contains(QLatin1String("the columns Wp, A, H, X, T, S and Q of the newer kinds follow W")));
        for (const QString &line : help.split('\n'))
            QVERIFY2(line.size() <= 85, qPrintable(line));
    }

    // The viewer's way to each kind comes from its row.
    void viewerDrawsByRow()
    {
        for (const KindRow &row : ImageKindTable()) {
            for (const KindExtension &extension : row.Extensions) {
                if (extension.Text.empty())
                    continue;
                QCOMPARE(DrawnByHelper(extension.Kind), row.Drawing == KindDrawing::Helper);
                QCOMPARE(ViewerDecoderFormat(extension.Kind).isEmpty(), row.Drawing != KindDrawing::InProcess);
            }
        }
        QVERIFY(!DrawnByHelper(ikNone));
        QVERIFY(ViewerDecoderFormat(ikCur).isEmpty());
    }
};

QTEST_MAIN(TestImageKinds)
#include "tst_imagekinds.moc"
