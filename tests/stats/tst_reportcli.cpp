// The report that quillet-scan --report saves is the very file the statistics-by-folders
// window saves for the same scan, in both file types.

#include <QtTest>

#include <QApplication>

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
        QVERIFY(window.SaveReportTo(fromWindow, filterIndex));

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

private:
    Scratch tree_;
    Scratch reports_;
};

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
