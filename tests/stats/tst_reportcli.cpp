// The report that quillet-scan --report saves is the very file the statistics-by-folders
// window saves for the same scan, in both file types.

#include <QtTest>

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

#include "cli/ScanCommand.h"
#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"
#include "core/text/Language.h"
#include "tests/support/TestFiles.h"
#include "windows/stats/TfrmStatDir.h"

using namespace quillet;
using namespace quillet::test;

namespace {

QByteArray FileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int RunCli(std::vector<std::string> args)
{
    args.insert(args.begin(), "quillet-scan");
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    const int status = RunScanCommand(int(args.size()), argv.data(), out, err);
    std::fclose(out);
    std::fclose(err);
    return status;
}

}  // namespace

class TestReportCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The window writes its report in the dialog language; the command always in English.
        LanguageSwitch::Instance().SetLanguage(English);
        // Counts of one to four digits, grouped by the locale, so that the padding shows.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (int i = 0; i < 1200; ++i)
            tree_.Write("many" + std::to_string(i) + ".gif", GifBytes(1, 1));
        tree_.Write("many.png", PngBytes(16, 16));
        tree_.MakeFolder(".hidden");
        tree_.Write(".hidden/a.ico", IcoBytes(16, 16));
        tree_.MakeFolder("Икона");  // a key beyond ASCII
        for (int i = 0; i < 12; ++i)
            tree_.Write("Икона/" + std::to_string(i) + ".bmp", BmpBytes(2, 2));
        tree_.Write("Икона/odd.JPEG", JpegBytes(4, 4));
        tree_.MakeFolder("Икона/only text");
        tree_.Write("Икона/only text/notes.txt", "x");
        tree_.Write("Икона/only text/broken.wmf", "x");
    }

    void sameBytesAsTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("filterIndex");
        QTest::newRow("all kinds, rtf") << QString() << "rtf" << 1;
        QTest::newRow("all kinds, txt") << QString() << "txt" << 2;
        QTest::newRow("bmp, rtf") << "BMP" << "rtf" << 1;
        QTest::newRow("bmp, txt") << "BMP" << "txt" << 2;
    }

    void sameBytesAsTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, extension);
        QFETCH(int, filterIndex);

        ScanResults scan;
        ScanFolder(tree_.Path(), FilterMasks(kind.isEmpty() ? 0 : FilterIndexOfName(kind.toStdString())), scan);
        TfrmStatDir window(scan);
        const std::string fromWindow = reports_.Path("window." + extension.toStdString());
        QSignalSpy written(&window, &TfrmStatDir::reportDone);
        QVERIFY(window.SaveReportTo(fromWindow, filterIndex));
        QVERIFY(written.wait(20000) && written.constFirst().constFirst().toBool());

        const std::string fromCli = reports_.Path("cli." + extension.toStdString());
        std::vector<std::string> args{"--report", fromCli};
        if (!kind.isEmpty())
            args.insert(args.end(), {"--filter", kind.toStdString()});
        args.push_back(tree_.Path());
        QCOMPARE(RunCli(args), 0);

        const QByteArray windowBytes = FileBytes(fromWindow);
        QVERIFY(windowBytes.contains(kind.isEmpty() ? "1,201" : "12"));
        QCOMPARE(FileBytes(fromCli), windowBytes);
    }

    // LibreOffice, the usual RTF reader here, lays the window's report out with every
    // mark under its kind's header and the counts flush right, although it gives a blank
    // another width than the screen font the padding was measured in.
    void rtfColumnsInLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice's soffice is not installed (scripts/install-deps installs libreoffice-writer-nogui)");
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed (scripts/install-deps installs poppler-utils)");

        ScanResults scan;
        ScanFolder(tree_.Path(), FilterMasks(0), scan);
        TfrmStatDir window(scan);
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
        QSignalSpy written(&window, &TfrmStatDir::reportDone);
        QVERIFY(window.SaveReportTo(rtf.toStdString(), 1));
        QVERIFY(written.wait(20000) && written.constFirst().constFirst().toBool());

        // A profile of its own, so that no running LibreOffice is disturbed.
        QProcess convert;
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                QStringLiteral("--outdir"), dir.path(), rtf});
        QVERIFY(convert.waitForFinished(300000));
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY2(QFileInfo::exists(pdf), convert.readAllStandardError().constData());
        QProcess words;
        words.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(words.waitForFinished(60000));

        // The words of each line, left to right.
        struct Word {
            double left, right;
            QString text;
        };
        QMap<int, QList<Word>> lines;
        static const QRegularExpression wordPattern(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
        const QString html = QString::fromUtf8(words.readAllStandardOutput());
        for (auto it = wordPattern.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            lines[qRound(match.captured(2).toDouble())].append(
                Word{match.captured(1).toDouble(), match.captured(3).toDouble(), match.captured(4)});
        }
        QList<QList<Word>> ordered;
        for (QList<Word> &line : lines) {
            std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.left < b.left; });
            ordered.append(line);
        }

        // The header gives each column's left edge: the eight kinds, then the path.
        const QStringList headers{"ICO", "BMP", "GIF", "JPG", "JPeG", "PNG", "EMF", "WMF", "File"};
        const QStringList marks{"I", "B", "G", "J", "Je", "P", "E", "W"};
        qsizetype headerLine = -1;
        QList<double> columns;
        for (qsizetype i = 0; i < ordered.size() && headerLine < 0; ++i) {
            QStringList texts;
            for (const Word &word : ordered[i])
                texts << word.text;
            if (texts.size() >= 10 && texts.mid(1, 9) == headers) {
                headerLine = i;
                for (qsizetype w = 1; w <= 9; ++w)
                    columns << ordered[i][w].left;
            }
        }
        QVERIFY2(headerLine >= 0, qPrintable(html));

        // Every row: its count, its marks, its folder; each mark in its own column.
        QStringList keys;
        QList<double> countRights;
        for (qsizetype i = headerLine + 1; i < ordered.size(); ++i) {
            const QList<Word> &row = ordered[i];
            QVERIFY(row.size() >= 3);
            countRights << row.first().right;
            QVERIFY2(row.first().right < columns[0], qPrintable(row.first().text));
            // The folder's key begins in the path column (and may hold blanks).
            QStringList key;
            for (qsizetype w = 1; w < row.size(); ++w) {
                if (!key.isEmpty() || row[w].left >= columns[8] - 0.5) {
                    key << row[w].text;
                    continue;
                }
                const qsizetype kind = marks.indexOf(row[w].text);
                QVERIFY2(kind >= 0, qPrintable(row[w].text));
                QVERIFY2(row[w].left >= columns[kind] && row[w].right < columns[kind + 1],
                         qPrintable(QStringLiteral("%1 of row %2 at %3").arg(row[w].text).arg(i).arg(row[w].left)));
            }
            keys << key.join(QLatin1Char(' '));
        }
        QCOMPARE(keys, (QStringList{"..", "../.hidden/", "../Икона/"}));
        // One digit, two and four: flush right alike.
        for (double right : countRights)
            QVERIFY2(qAbs(right - countRights.first()) < 1.0, qPrintable(QString::number(right)));
    }

private:
    Scratch tree_;
    Scratch reports_;
};

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
