/*
 * Runs the quillet-scan command through RunQuilletScan on scratch folders of generated image
 * files, checking its status, standard output and standard error. It covers the tab-separated
 * rows, sorting and filtering, the --count totals, the recursive statistics with their per-folder
 * table, and the --report files in text and RTF. Bad arguments and reports that cannot be written
 * end with status 2 and nothing printed, while an unreadable operand gives status 1. A few tests
 * start the built program at QUILLET_SCAN_PATH through QProcess, checking its help, its error
 * line, that it names no QtGui library, and that its --report run writes the same file as the
 * in-process command.
 */
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>

#include "tests/support/ScanRun.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Splits on newlines, drops the empty pieces, such as the one after the final newline, and sorts
// bytewise, so the check does not depend on the order in which the folder is read; GIF, ICO, JPG
// and PNG rows then come out in that order.
QList<QByteArray> SortedLines(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeAll(QByteArray());
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

class TestScanCommand : public QObject {
    Q_OBJECT

private slots:
    void printsOneLinePerRow()
    {
        Scratch dir;
        dir.Write("Photo.JPG", JpegBytes(64, 48));
        dir.Write("icon.ico", IcoBytes(0, 0));
        dir.Write("x.cur", IcoBytes(32, 32));
        dir.Write("notes.txt", "x");
        dir.Write("broken.png", "short");
        // This name is not UTF-8; the row prints its bytes unchanged.
        dir.Write(std::string("caf\xE9-\xFF.gif"), GifBytes(5, 6));  // not UTF-8
        ScanOutput r = RunQuilletScan({dir.Path()});
        QCOMPARE(r.Status, 0);
        QVERIFY(r.Err.isEmpty());
        // x.cur and notes.txt give no row. The icon written with IcoBytes(0, 0) is listed at 256
        // by 256, and broken.png, five bytes of text, still gets a PNG row at 0 by 0.
        QCOMPARE(SortedLines(r.Out), (QList<QByteArray>{"GIF\t5\t6\tcaf\xE9-\xFF.gif", "ICO\t256\t256\ticon.ico",
                                                        "JPG\t64\t48\tPhoto.JPG", "PNG\t0\t0\tbroken.png"}));

        // The lowercase jpg selects the JPG kind, and only that kind's row is printed.
        r = RunQuilletScan({"--filter", "jpg", dir.Path()});
        QCOMPARE(r.Out, QByteArray("JPG\t64\t48\tPhoto.JPG\n"));
    }

    // The widths 65535 and 70000 go past 16 bits, and the width sort orders them by number: 300,
    // 65535, 70000.
    void sortsLikeTheList()
    {
        Scratch dir;
        dir.Write("b.png", PngBytes(70000, 1));
        dir.Write("a.png", PngBytes(65535, 2));
        dir.Write("C.gif", GifBytes(300, 3));
        ScanOutput r = RunQuilletScan({"--sort", "width", dir.Path()});
        QCOMPARE(r.Out, QByteArray("GIF\t300\t3\tC.gif\nPNG\t65535\t2\ta.png\nPNG\t70000\t1\tb.png\n"));
        // The name sort ignores case: ascending would give a, b, C, so descending gives C.gif,
        // b.png, a.png; a bytewise order would have put C first when ascending.
        r = RunQuilletScan({"--sort=name", "--desc", dir.Path()});
        QCOMPARE(r.Out, QByteArray("GIF\t300\t3\tC.gif\nPNG\t70000\t1\tb.png\nPNG\t65535\t2\ta.png\n"));
    }

    void countsAfterTheRows()
    {
        Scratch dir;
        dir.Write("a.png", PngBytes(32, 32));
        dir.Write("b.png", PngBytes(32, 32));
        dir.Write("c.txt", "x");
        ScanOutput r = RunQuilletScan({"--count", "--filter=PNG", dir.Path()});
        QCOMPARE(r.Status, 0);
        QList<QByteArray> blocks = r.Out.split('\n');
        // A blank line separates the rows from the totals. Files seen counts all three files,
        // c.txt included, while Rows counts only the two PNGs that pass the filter, and kinds with
        // no file are still listed at 0.
        QVERIFY(r.Out.contains("\n\nFiles seen\t3\nRows\t2\nKind none\t0\nKind ICO\t0\n"));
        QVERIFY(r.Out.contains("Kind PNG\t2\n"));
        QVERIFY(r.Out.contains("Size 32\t2\n"));
        QVERIFY(r.Out.endsWith("Size 256\t0\nRead errors\t0\n"));
    }

    // Each row gives the arguments and a part of the message expected on standard error. An option
    // left without its value at the end, a cursor kind given to --filter, and a leading-dot name
    // such as .txt used as a report extension are all refused.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no operand") << QStringList{} << "no file or folder given";
        QTest::newRow("recursive, two folders") << QStringList{"--recursive", "/", "/tmp"}
                                                << "--recursive takes exactly one folder";
        QTest::newRow("recursive, a file") << QStringList{"--recursive", "/etc/hostname"} << "cannot read the folder";
        QTest::newRow("unknown format") << QStringList{"--format", "xml", "/"} << "unknown format \"xml\"";
        QTest::newRow("format without value") << QStringList{"/", "--format"} << "--format needs a format";
        QTest::newRow("list without file") << QStringList{"--files-from"} << "--files-from needs a file";
        QTest::newRow("tree with recursive") << QStringList{"--recursive", "--tree", "/"}
                                             << "--tree applies to the listing, not to --recursive";
        QTest::newRow("list with report") << QStringList{"--report=/tmp/r.txt", "--files-from=-", "/"}
                                          << "--files-from applies to the listing, not to --report";
        QTest::newRow("unknown option") << QStringList{"--fast", "/"} << "unknown option";
        QTest::newRow("unknown kind") << QStringList{"--filter", "tiff", "/"} << "unknown kind";
        QTest::newRow("cursor is no filter") << QStringList{"--filter=CUR", "/"} << "unknown kind";
        QTest::newRow("filter without kind") << QStringList{"/", "--filter"} << "needs a kind";
        QTest::newRow("unknown sort key") << QStringList{"--sort", "size", "/"} << "unknown sort key";
        QTest::newRow("desc without sort") << QStringList{"--desc", "/"} << "--desc needs --sort";
        QTest::newRow("sort with recursive") << QStringList{"--recursive", "--sort=name", "/"}
                                             << "--sort applies to the listing, not to --recursive";
        QTest::newRow("count with report") << QStringList{"--count", "--report", "/tmp/r.txt", "/"}
                                           << "--count applies to the listing, not to --report";
        QTest::newRow("report without file") << QStringList{"/", "--report"} << "--report needs a file name";
        QTest::newRow("report of unknown type") << QStringList{"--report", "/tmp/r.doc", "/"}
                                                << "cannot tell the report's type from \"/tmp/r.doc\"";
        QTest::newRow("report without extension") << QStringList{"--report=/tmp/rtf", "/"}
                                                  << "cannot tell the report's type";
        QTest::newRow("hidden name is no extension") << QStringList{"--report=/tmp/.txt", "/"}
                                                     << "cannot tell the report's type";
        QTest::newRow("recursive, missing folder") << QStringList{"--recursive", "/no/such/folder"}
                                                   << "cannot read the folder";
    }

    // Every refusal must end with status 2 and nothing on standard output; QVERIFY2 prints the
    // actual error text when the message is missing.
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        std::vector<std::string> argv;
        for (const QString &a : args)
            argv.push_back(a.toStdString());
        ScanOutput r = RunQuilletScan(argv);
        QCOMPARE(r.Status, 2);
        QVERIFY(r.Out.isEmpty());
        QVERIFY2(r.Err.contains(message.toUtf8()), r.Err.constData());
    }

    // The statistics lines, then the per-folder table: folders without images (a
    // folder of only non-images, an empty one) have no row, hidden folders are scanned.
    void recursivePrintsLinesAndTable()
    {
        // Five folders are scanned: the top one, .hidden, docs, deep and deep/er. Of the nine
        // files, seven have image extensions, and broken.png is the single read error. docs holds
        // no images and deep holds no files directly, so neither gets a row in the table.
        Scratch dir;
        dir.Write("a.png", PngBytes(16, 16));
        dir.Write("b.gif", GifBytes(16, 16));
        dir.MakeFolder(".hidden");
        dir.Write(".hidden/c.ico", IcoBytes(32, 32));
        dir.MakeFolder("docs");
        dir.Write("docs/readme.txt", "x");
        dir.Write("docs/x.ng", "x");
        dir.MakeFolder("deep");
        dir.MakeFolder("deep/er");
        dir.Write("deep/er/d.jpg", JpegBytes(8, 8));
        dir.Write("deep/er/e.jpeg", JpegBytes(7, 7));
        dir.Write("deep/er/f.JPG", JpegBytes(9, 9));
        dir.Write("deep/er/broken.png", "short");

        ScanOutput r = RunQuilletScan({"--recursive", dir.Path()});
        QCOMPARE(r.Status, 0);
        QVERIFY2(r.Err.isEmpty(), r.Err.constData());
        QList<QByteArray> lines = r.Out.split('\n');
        // The first line carries a running time, so only its start is compared.
        QVERIFY(lines.first().startsWith("Scanning  time\t"));
        QCOMPARE(lines.mid(1), (QList<QByteArray>{
                                   "Scanned: folders\t5",
                                   "files\t9",
                                   "Found for processing\t7",
                                   "read error\t1",
                                   "",
                                   "Files\tI\tB\tG\tJ\tJe\tP\tE\tW\tFolder name",
                                   "2\t\t\tG\t\t\tP\t\t\t..",
                                   "1\tI\t\t\t\t\t\t\t\t../.hidden/",
                                   "4\t\t\t\tJ\tJe\tP\t\t\t../deep/er/",
                                   "",
                               }));

        // The filter narrows the scan as the filter box does in the window.
        r = RunQuilletScan({"--recursive", "--filter=gif", dir.Path()});
        QCOMPARE(r.Status, 0);
        // With the filter only b.gif is found, and the table keeps only the top folder's row with
        // its G.
        QVERIFY(r.Out.contains("\nFound for processing\t1\n\n"));
        QVERIFY(r.Out.endsWith("Folder name\n1\t\t\tG\t\t\t\t\t\t..\n"));
    }

    // --report implies --recursive; the file's type follows its extension in any case.
    void reportImpliesRecursive()
    {
        Scratch dir;
        dir.MakeFolder("sub");
        dir.Write("sub/a.bmp", BmpBytes(4, 4));
        // The extension is upper case, yet the report is written as plain text.
        const std::string report = dir.Path("Report.TXT");
        // No --recursive is given, but the per-folder table is printed anyway.
        ScanOutput r = RunQuilletScan({"--report", report, dir.Path()});
        QCOMPARE(r.Status, 0);
        QVERIFY(r.Out.endsWith("Folder name\n1\t\tB\t\t\t\t\t\t\t../sub/\n"));
        QFile file(QString::fromStdString(report));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Four pieces: the heading with the folder, the column line, the single row, and the empty
        // piece after the final newline.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QByteArray::fromStdString(dir.Path()));
        QVERIFY(lines[1].endsWith("Quantity\tICO\tBMP\tGIF\tJPG\tJPeG\tPNG\tEMF\tWMF\tFile path"));
        // In the report each kind cell is padded, as in "  B", unlike the bare letters on standard
        // output.
        QVERIFY(lines[2].endsWith("1\t  \t  B\t  \t  \t  \t  \t  \t  \t../sub/"));

        // A relative folder is named in full in the report's heading.
        QVERIFY(::chdir(dir.Path().c_str()) == 0);
        // sub is relative to the scratch folder made current above, and the .rtf extension selects
        // the RTF writer.
        r = RunQuilletScan({"--report=r.rtf", "sub"});
        QCOMPARE(r.Status, 0);
        file.close();
        file.setFileName(QString::fromStdString(dir.Path("r.rtf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray rtf = file.readAll();
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // The heading holds the absolute path of sub with a trailing slash, followed by the RTF
        // paragraph mark.
        QVERIFY(rtf.contains(QByteArray::fromStdString(" " + dir.Path("sub/") + "\\par")));
        // Returns to "/" so that the scratch folder is no longer the working directory.
        QVERIFY(::chdir("/") == 0);
    }

    // A report that cannot be written: the message, status 2, nothing printed, and the
    // file that was there is kept whole.
    void unwritableReport()
    {
        Scratch dir;
        dir.Write("a.png", PngBytes(1, 1));
        dir.MakeFolder("locked");
        // The existing report lies in a folder set to 0555 just below, so it cannot be replaced
        // from inside that folder.
        const std::string kept = dir.Write("locked/old.rtf", "old report");
        ::chmod(dir.Path("locked").c_str(), 0555);
        // A folder whose name has a .txt extension is a report target that cannot be written as a
        // file.
        const std::string intoFolder = dir.MakeFolder("folder.txt");
        {
            // The braces limit the AsUnprivilegedUser object to this first run; the checks after
            // them and the second run come after it goes out of scope.
            AsUnprivilegedUser user;
            ScanOutput r = RunQuilletScan({"--report", kept, dir.Path()});
            QCOMPARE(r.Status, 2);
            QVERIFY(r.Out.isEmpty());
            QVERIFY2(r.Err.contains(QByteArray::fromStdString("cannot write the report \"" + kept + "\"")),
                     r.Err.constData());
        }
        QFile file(QString::fromStdString(kept));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old report"));
        // Hidden entries are listed too, so a hidden file left behind in the locked folder would
        // also fail this check.
        QCOMPARE(QDir(QString::fromStdString(dir.Path("locked"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"old.rtf"});

        // This run has no unprivileged user, so the failure comes from the target being a folder.
        ScanOutput r = RunQuilletScan({"--report", intoFolder, dir.Path()});
        QCOMPARE(r.Status, 2);
        QVERIFY(r.Err.contains("cannot write the report"));
        ::chmod(dir.Path("locked").c_str(), 0755);
    }

    void unreadableFolderAndDashNames()
    {
        Scratch dir;
        dir.MakeFolder("-odd");
        dir.Write("-odd/a.bmp", BmpBytes(3, 4));
        QVERIFY(::chdir(dir.Path().c_str()) == 0);
        // "--" ends the options, so -odd is read as a folder, and its row names the file alone.
        ScanOutput r = RunQuilletScan({"--", "-odd"});
        QCOMPARE(r.Status, 0);
        QCOMPARE(r.Out, QByteArray("BMP\t3\t4\ta.bmp\n"));

        ::chmod(dir.Path("-odd").c_str(), 0);
        // With its permissions cleared and the run unprivileged, the folder cannot be read: status
        // 1, with the system's error text.
        AsUnprivilegedUser user;
        r = RunQuilletScan({dir.Path("-odd")});
        QCOMPARE(r.Status, 1);
        QVERIFY(r.Err.contains("Permission denied"));
    }

    void helpAndTheRealProgram()
    {
        QProcess process;
        // Unlike RunQuilletScan, this runs the built program as a separate process.
        process.start(QUILLET_SCAN_PATH, {"--help"});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().startsWith("Usage: quillet-scan"));
        process.start(QUILLET_SCAN_PATH, {"/no/such/folder"});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 1);
        // The whole error line is compared: program name, quoted path and the system's error text,
        // ending in a newline.
        QCOMPARE(process.readAllStandardError(),
                 QByteArray("quillet-scan: cannot read \"/no/such/folder\": No such file or directory\n"));
    }

    // The program itself loads no QtGui; for --report it hands the run to its report
    // half, which writes the same report as the command in this process.
    void reportFromTheLeanProgram()
    {
        QFile program(QStringLiteral(QUILLET_SCAN_PATH));
        QVERIFY(program.open(QIODevice::ReadOnly));
        // The bytes of the program must not contain the name of the Qt GUI library.
        QVERIFY(!program.readAll().contains("libQt6Gui"));

        Scratch dir;
        dir.Write("a.png", PngBytes(16, 16));
        dir.MakeFolder("sub");
        dir.Write("sub/b.gif", GifBytes(300, 20));
        const std::string here = dir.Path("here.rtf");
        // The in-process command writes here.rtf first, as the reference for the separate
        // program's report.
        QCOMPARE(RunQuilletScan({"--report", here, dir.Path()}).Status, 0);
        const std::string there = dir.Path("there.rtf");
        QProcess process;
        process.start(QUILLET_SCAN_PATH, {QStringLiteral("--filter"), QStringLiteral("--report"),
                                          QStringLiteral("--report=") + QString::fromStdString(there),
                                          QString::fromStdString(dir.Path())});
        QVERIFY(process.waitForFinished());
        // "--report" after --filter is a kind, and no kind of that name exists.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("unknown kind"));
        // A plain --report run of the separate program prints the statistics and writes there.rtf,
        // which must match here.rtf byte for byte.
        process.start(QUILLET_SCAN_PATH, {QStringLiteral("--report=") + QString::fromStdString(there),
                                          QString::fromStdString(dir.Path())});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().contains("Scanned"));
        QFile a(QString::fromStdString(here)), b(QString::fromStdString(there));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
    }
};

// A GUI application, as the report's text measure needs Qt's font engine.
QTEST_MAIN(TestScanCommand)
#include "tst_scancommand.moc"
