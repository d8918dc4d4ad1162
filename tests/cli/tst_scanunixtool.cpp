// quillet-scan as a Unix tool: its version, NUL-ended records, the exit status of a run
// that met unreadable files, and its bash completion.
#include <QtTest>

#include <sys/stat.h>

#include "tests/support/ScanRun.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

class TestScanUnixTool : public QObject {
    Q_OBJECT

private slots:
    void version()
    {
        const ScanOutput out = RunQuilletScan({"--version"});
        QCOMPARE(out.Status, 0);
        QCOMPARE(out.Out, QByteArray("quillet-scan " QUILLET_VERSION "\n"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(QStringLiteral(QUILLET_VERSION)).hasMatch());
    }

    // -0: each record ends with a NUL, and names go out byte for byte.
    void nullEndedRecords_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("-0") << QStringList{"-0"};
        QTest::newRow("--null") << QStringList{"--null"};
        QTest::newRow("-0 --count") << QStringList{"-0", "--count"};
        QTest::newRow("-0 --recursive") << QStringList{"-0", "--recursive"};
    }
    void nullEndedRecords()
    {
        QFETCH(QStringList, options);
        Scratch scratch;
        const std::string odd = "new\nline\\and\ttab.png";
        scratch.Write(odd, PngBytes(3, 2));
        std::vector<std::string> args;
        for (const QString &option : options)
            args.push_back(option.toStdString());
        args.push_back(scratch.Path());
        const ScanOutput out = RunQuilletScan(args);
        QCOMPARE(out.Status, 0);
        QVERIFY(out.Out.endsWith('\0'));
        // No line ends: only the name holds its newline.
        QCOMPARE(out.Out.count('\n'), options.contains("--recursive") ? 0 : 1);
        const QList<QByteArray> records = out.Out.chopped(1).split('\0');
        if (options.contains("--recursive")) {
            QVERIFY(records.contains("Found for processing\t1"));
            QVERIFY(records.contains(""));  // between the lines and the table, as the empty line
            QVERIFY(records.contains("1\t\t\t\t\t\tP\t\t\t.."));
        } else {
            QCOMPARE(records.first(), QByteArray("PNG\t3\t2\t") + QByteArray::fromStdString(odd));
            QCOMPARE(records.size(), options.contains("--count") ? 1 + 1 + 2 + 9 + 9 + 1 : 1);
        }
    }

    // An unreadable file is named on stderr and ends the run with 1; its row stays.
    void unreadableFileExitsWithOne_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::newRow("listing") << false;
        QTest::newRow("--recursive") << true;
    }
    void unreadableFileExitsWithOne()
    {
        QFETCH(bool, recursive);
        Scratch scratch;
        scratch.Write("open.gif", GifBytes(4, 4));
        const std::string closed = scratch.Write("closed\tone.gif", GifBytes(4, 4));
        QCOMPARE(::chmod(closed.c_str(), 0), 0);
        ScanOutput out;
        {
            AsUnprivilegedUser unprivileged;
            out = recursive ? RunQuilletScan({"--recursive", scratch.Path()}) : RunQuilletScan({scratch.Path()});
        }
        if (::geteuid() != 0 && ::access(closed.c_str(), R_OK) == 0)
            QSKIP("this user can read a file of mode 000");
        QCOMPARE(out.Status, 1);
        QByteArray named = QByteArray::fromStdString(closed);
        named.replace("\t", "\\t");
        QCOMPARE(out.Err, "quillet-scan: cannot read \"" + named + "\"\n");
        if (recursive)
            QVERIFY(out.Out.contains("Found for processing\t2\n"));
        else
            QVERIFY(out.Out.contains("GIF\t0\t0\tclosed\\tone.gif\n"));

        // Bad usage keeps its own status.
        QCOMPARE(RunQuilletScan({"--sort", "colour", scratch.Path()}).Status, 2);
    }

    // The completion file loads in bash and completes the options and their values.
    void bashCompletion()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
            QSKIP("no bash");
        const QString script = QStringLiteral(
            "source '" QUILLET_SOURCE_DIR "/cli/quillet-scan.bash-completion' || exit 3\n"
            "complete -p quillet-scan >/dev/null || exit 4\n"
            "COMP_WORDS=(quillet-scan --fi); COMP_CWORD=1; _comp_quillet_scan; echo \"${COMPREPLY[*]}\"\n"
            "COMP_WORDS=(quillet-scan --filter J); COMP_CWORD=2; _comp_quillet_scan; echo \"${COMPREPLY[*]}\"\n"
            "COMP_WORDS=(quillet-scan --sort w); COMP_CWORD=2; _comp_quillet_scan; echo \"${COMPREPLY[*]}\"\n");
        QProcess bash;
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        QVERIFY(bash.waitForFinished(10000));
        QCOMPARE(bash.exitCode(), 0);
        QCOMPARE(bash.readAllStandardOutput(), QByteArray("--filter\nJPG JPEG\nwidth\n"));
    }
};

QTEST_GUILESS_MAIN(TestScanUnixTool)
#include "tst_scanunixtool.moc"
