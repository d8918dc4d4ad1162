// What we write, where writing goes wrong: a full file system keeps the old report,
// settings and log; a report or settings file that is a FIFO, a device or a folder (or a
// link to one) is refused and left as it is; a link to a regular file is written through.
// And the permission bits of a copy.
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "BadInput.h"
#include "core/fileops/CopyEngine.h"
#include "core/report/ReportDocument.h"
#include "core/settings/FailureLog.h"
#include "core/settings/QuilletError.h"
#include "core/settings/Settings.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

ReportDocument SmallReport()
{
    ReportDocument report;
    report.Write(QStringLiteral("Statistics by folders"));
    report.LineBreak();
    return report;
}

// What a path is, without following a link: "file", "link", "fifo", "char", "folder".
QByteArray KindOf(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "missing";
    if (S_ISLNK(info.st_mode))
        return "link";
    if (S_ISFIFO(info.st_mode))
        return "fifo";
    if (S_ISCHR(info.st_mode))
        return "char";
    if (S_ISDIR(info.st_mode))
        return "folder";
    return S_ISREG(info.st_mode) ? "file" : "other";
}

QStringList FolderNames(const std::string &folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                          QDir::Name);
}

// The ways a file of ours gets written, each reporting its failure its own way.
enum class Writer { Report, Settings, ScanReport, FailureLog };

// Writes through `writer` to path; "ok", or how the failure reached the user.
QByteArray WriteWith(Writer writer, const std::string &path, const std::string &pictures)
{
    switch (writer) {
    case Writer::Report: {
        QString error;
        return SaveReportFile(path, SmallReport(), false, &error) ? "ok" : "error: " + error.toUtf8();
    }
    case Writer::Settings:
        SetSettingsFile(QString::fromStdString(path));
        try {
            Options options = Settings::Instance().options();
            options.toggle(Option::Line);
            SaveOptions(options);
            return "ok";
        } catch (const IniFileError &error) {
            return "IniFileError: " + error.message().toUtf8();
        }
    case Writer::ScanReport: {
        const ScanOutput run = RunQuilletScan({"--report", path, pictures});
        return run.Status == 0 ? QByteArray("ok") : "exit " + QByteArray::number(run.Status) + ": " + run.Err;
    }
    case Writer::FailureLog:
        return AppendFailureLine(QStringLiteral("quillet\tnow\tEFailure\tBroken.\r"), QString::fromStdString(path))
                   ? "ok"
                   : "not appended";
    }
    return "?";
}

}  // namespace

class TestSafeWrites : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SetSettingsFile({}); }

    // As cp without -p: the read, write and execute bits, narrowed by the umask; a
    // stranger's set-user-ID program copied by root must not become root's.
    void copyPermissionBits_data()
    {
        QTest::addColumn<int>("sourceMode");
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("copyMode");
        QTest::newRow("set-user-ID") << 04755 << 022 << 0755;
        QTest::newRow("set-group-ID") << 02755 << 022 << 0755;
        QTest::newRow("sticky, writable by all") << 01777 << 022 << 0755;
        QTest::newRow("all three") << 07777 << 0 << 0777;
        QTest::newRow("private umask") << 0666 << 077 << 0600;
        QTest::newRow("plain") << 0640 << 022 << 0640;
    }
    void copyPermissionBits()
    {
        QFETCH(int, sourceMode);
        QFETCH(int, umask);
        QFETCH(int, copyMode);
        Scratch scratch;
        const std::string source = scratch.Write("holiday.jpg", JpegMarkersBytes(4, 4));
        QCOMPARE(::chmod(source.c_str(), mode_t(sourceMode)), 0);
        const std::string target = scratch.MakeFolder("copies");

        const mode_t previous = ::umask(mode_t(umask));
        const CopyOutcome outcome = CopyFilesInto({source}, target, true);
        ::umask(previous);

        QVERIFY(outcome.Succeeded());
        struct stat copy {};
        QCOMPARE(::stat((target + "/holiday.jpg").c_str(), &copy), 0);
        QCOMPARE(int(copy.st_mode & 07777), copyMode);
    }

    // On a full file system every save fails where the user sees it and the old file
    // stays whole: no empty report, no empty settings, no half log line.
    void fullFileSystem_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("failure");
        QTest::newRow("report") << int(Writer::Report) << QByteArray("old report\n")
                                << QByteArray("error: No space left on device");
        QTest::newRow("settings") << int(Writer::Settings) << QByteArray("[Parameters]\r\nLine=1\r\n; mine\r\n")
                                  << QByteArray("IniFileError: Unable to write to ");
        QTest::newRow("quillet-scan --report") << int(Writer::ScanReport) << QByteArray("old report\n")
                                               << QByteArray("exit 2: quillet-scan: cannot write the report");
        // A whole page, so that the line needs a new one of the file system.
        QTest::newRow("failure log") << int(Writer::FailureLog) << QByteArray(4095, 'x') + '\r'
                                     << QByteArray("not appended");
    }
    void fullFileSystem()
    {
        QFETCH(int, writer);
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, failure);
        Scratch scratch;
        scratch.MakeFolder("pictures");
        scratch.Write("pictures/a.png", PngBytes(3, 2));
        const std::string pictures = scratch.Path("pictures");
        const std::string full = scratch.MakeFolder("full");
        const std::string path = full + (writer == int(Writer::Settings) ? "/Quillet.ini" : "/report.txt");

        const ChildRun run = RunInChild([&] {
            if (!MountSmallTmpfs(full, "64k"))
                ::_exit(ChildSkipped);
            WriteBytes(path, old);
            FillFileSystem(full);
            const QByteArray outcome = WriteWith(Writer(writer), path, pictures);
            return outcome + '\x1f' + FileBytes(path) + '\x1f' + FolderNames(full).join(u' ').toUtf8();
        });
        if (run.How == ChildRun::Skipped)
            QSKIP("no private mount namespace here (needs CAP_SYS_ADMIN)");
        QVERIFY2(run.How == ChildRun::Finished, Ending(run.How));
        const QList<QByteArray> parts = run.Text.split('\x1f');
        QCOMPARE(parts.size(), 3);
        QVERIFY2(parts[0].startsWith(failure), parts[0].constData());
        QCOMPARE(parts[1], old);
        // No temporary file left behind.
        const QByteArray name = writer == int(Writer::Settings) ? "Quillet.ini" : "report.txt";
        QList<QByteArray> names = parts[2].split(' '), expected{"filler", name};
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(names, expected);
    }

    // A save never replaces what is not a regular file: a FIFO's reader would get
    // nothing, a device node would turn into a file. The target stays what it was.
    void nonRegularTargets_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("throughLink");
        for (const char *kind : {"fifo", "char", "folder", "missing"}) {
            if (QByteArray(kind) != "missing")
                QTest::addRow("%s", kind) << QByteArray(kind) << false;
            QTest::addRow("link to %s", kind) << QByteArray(kind) << true;
        }
    }
    void nonRegularTargets()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, throughLink);
        Scratch scratch;
        scratch.MakeFolder("pictures");
        scratch.Write("pictures/a.png", PngBytes(3, 2));
        const std::string node = scratch.Path(throughLink ? "node" : "report.txt");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(node.c_str(), 0644), 0);
        else if (kind == "folder")
            scratch.MakeFolder(throughLink ? "node" : "report.txt");
        else if (kind == "char" && ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here (needs CAP_MKNOD)");
        const std::string target = scratch.Path("report.txt");
        if (throughLink)
            QCOMPARE(::symlink(node.c_str(), target.c_str()), 0);

        const QByteArray before = KindOf(target);
        QCOMPARE(WriteWith(Writer::Report, target, {}), QByteArray("error: not a regular file"));
        const QByteArray scan = WriteWith(Writer::ScanReport, target, scratch.Path("pictures"));
        QVERIFY2(scan.startsWith("exit 2: quillet-scan: cannot write the report"), scan.constData());
        QVERIFY2(scan.contains("not a regular file"), scan.constData());
        QVERIFY(WriteWith(Writer::Settings, target, {}).startsWith("IniFileError: Unable to write to "));

        QCOMPARE(KindOf(target), before);
        QCOMPARE(KindOf(node), kind);
    }

    // Through a link to a regular file the file it leads to is replaced, and keeps its
    // permission bits; the link stays a link.
    void throughLinkToRegularFile_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("report") << int(Writer::Report) << QByteArray("Statistics by folders\n");
        QTest::newRow("quillet-scan --report") << int(Writer::ScanReport) << QByteArray();
        QTest::newRow("settings") << int(Writer::Settings) << QByteArray();
    }
    void throughLinkToRegularFile()
    {
        QFETCH(int, writer);
        QFETCH(QByteArray, expected);
        Scratch scratch;
        scratch.MakeFolder("pictures");
        scratch.Write("pictures/a.png", PngBytes(3, 2));
        scratch.MakeFolder("elsewhere");
        const std::string real = scratch.Write("elsewhere/real.txt", "[Parameters]\nBeep=0\n");
        QCOMPARE(::chmod(real.c_str(), 0604), 0);
        const std::string link = scratch.Path("report.txt");
        QCOMPARE(::symlink("elsewhere/real.txt", link.c_str()), 0);

        QCOMPARE(WriteWith(Writer(writer), link, scratch.Path("pictures")), QByteArray("ok"));
        QCOMPARE(KindOf(link), QByteArray("link"));
        QCOMPARE(KindOf(real), QByteArray("file"));
        const QByteArray written = FileBytes(real);
        if (!expected.isEmpty())
            QCOMPARE(written, expected);
        else if (writer == int(Writer::Settings))
            QVERIFY2(written.startsWith("[Parameters]\nBeep=") && written.contains("\nRunOne=")
                         && written.contains("\nLine="),
                     written.constData());
        else
            QVERIFY2(written.contains("pictures"), written.constData());
        struct stat info {};
        QCOMPARE(::stat(real.c_str(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0604);
        QCOMPARE(FolderNames(scratch.Path("elsewhere")), QStringList{"real.txt"});
    }

    // The failure log is appended to, never replaced, and never written into what is not
    // a regular file: a FIFO in its place gets nothing.
    void failureLogAppends()
    {
        Scratch scratch;
        const std::string log = scratch.Write("Quillet.log", "first\r");
        QCOMPARE(WriteWith(Writer::FailureLog, log, {}), QByteArray("ok"));
        QCOMPARE(FileBytes(log), QByteArray("first\rquillet\tnow\tEFailure\tBroken.\r"));

        const std::string fifo = scratch.Path("fifo.log");
        QCOMPARE(::mkfifo(fifo.c_str(), 0644), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        QCOMPARE(WriteWith(Writer::FailureLog, fifo, {}), QByteArray("not appended"));
        char byte;
        QCOMPARE(::read(reader, &byte, 1), ssize_t(0));
        ::close(reader);
        QCOMPARE(KindOf(fifo), QByteArray("fifo"));
    }
};

QTEST_MAIN(TestSafeWrites)
#include "tst_safewrites.moc"
