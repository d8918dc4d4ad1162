// Writing where the file system refuses: the settings file and the failure log in a
// folder that cannot be written, a report saved over a file in use, a copy into a file
// system that fills up. Nothing already there is lost.
#include <QtTest>

#include <cerrno>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include "BadInput.h"
#include "core/FileListing.h"
#include "core/fileops/CopyEngine.h"
#include "core/report/ReportDocument.h"
#include "core/settings/FailureLog.h"
#include "core/settings/QuilletError.h"
#include "core/settings/Settings.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Lists a folder's entry names without "." and "..", so an empty result means nothing was created
// in it; a folder that cannot be opened also gives an empty list.
std::vector<std::string> FolderEntries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        }
        ::closedir(dir);
    }
    // readdir returns entries in no fixed order, so the names are sorted before being compared
    // with the expected vectors.
    std::sort(names.begin(), names.end());
    return names;
}

// A report of one line; saved with false as the third argument it is expected to come out as
// exactly "Statistics by folders\n".
ReportDocument SmallReport()
{
    ReportDocument report;
    report.Write(QStringLiteral("Statistics by folders"));
    report.LineBreak();
    return report;
}

}  // namespace

class TestHostileWrites : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so the settings path pointed into a scratch folder by
    // settingsInClosedFolder does not outlive that test.
    void cleanup() { SetSettingsFile({}); }

    void settingsInClosedFolder_data()
    {
        QTest::addColumn<bool>("language");
        QTest::newRow("options") << false;
        QTest::newRow("language") << true;
    }
    void settingsInClosedFolder()
    {
        QFETCH(bool, language);
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("closed");
        const QByteArray before = "[Parameters]\nLanguage=1\nLine=0\n; mine\n";
        const std::string ini = scratch.Write("closed/Quillet.ini", before);
        // At 0555 the folder takes no new entries, so neither a replacement nor a temporary file
        // can be made beside Quillet.ini.
        QCOMPARE(::chmod(folder.c_str(), 0555), 0);
        const QString path = QString::fromStdString(ini);
        SetSettingsFile(path);
        // The stored file has Line=0, so saving Line = true would change its bytes if the write
        // got through.
        Settings::Instance().setOptions({.Line = true});

        // The modes only bind an unprivileged user, so the writes run as one.
        AsUnprivilegedUser unprivileged;
        try {
            // Both saves must throw IniFileError naming the path; returning normally fails the
            // row.
            language ? SaveLanguage() : SaveOptions(Settings::Instance().options());
            QFAIL("the save did not fail");
        } catch (const IniFileError &error) {
            QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + path);
        }
        QCOMPARE(FileBytes(ini), before);
        QCOMPARE(FolderEntries(folder), std::vector<std::string>{"Quillet.ini"});
    }

    void failureLogInClosedFolder_data()
    {
        QTest::addColumn<QByteArray>("existing");  // "" for no log yet
        QTest::addColumn<int>("logMode");
        QTest::addColumn<bool>("appended");
        QTest::newRow("no log yet") << QByteArray() << 0 << false;
        QTest::newRow("read-only log") << QByteArray("old\r") << 0444 << false;
        // The folder's mode does not matter to a log that may be written itself.
        QTest::newRow("writable log") << QByteArray("old\r") << 0666 << true;
    }
    // Each row sets whether a log exists before the folder is closed, and what mode it has;
    // appended is whether AppendFailureLine must report success and add the line.
    void failureLogInClosedFolder()
    {
        QFETCH(QByteArray, existing);
        QFETCH(int, logMode);
        QFETCH(bool, appended);
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("closed");
        const std::string log = scratch.Path("closed/Quillet.log");
        // The log is written before the folder is closed, because creating it needs write access
        // to the folder.
        if (!existing.isEmpty()) {
            WriteBytes(log, existing);
            QCOMPARE(::chmod(log.c_str(), mode_t(logMode)), 0);
        }
        QCOMPARE(::chmod(folder.c_str(), 0555), 0);
        const QString line = QStringLiteral("quillet\tnow\tEFailure\tBroken.\r");

        AsUnprivilegedUser unprivileged;
        QCOMPARE(AppendFailureLine(line, QString::fromStdString(log)), appended);
        // With no log yet, the failed append must leave the closed folder empty rather than create
        // a log or a temporary file.
        if (existing.isEmpty())
            QVERIFY(FolderEntries(folder).empty());
        else
            QCOMPARE(FileBytes(log), appended ? existing + line.toUtf8() : existing);
        // A log whose folder cannot even be made loses the line, quietly.
        QVERIFY(!AppendFailureLine(line, QString::fromStdString(folder + "/new/Quillet.log")));
    }

    // A report over a file that another program holds open replaces it whole: the
    // reader keeps the old bytes. Where the folder refuses, the old file stays.
    void reportOverFileInUse()
    {
        Scratch scratch;
        const QByteArray old = "old report\n";
        const std::string path = scratch.Write("report.txt", old);
        QFile reader(QString::fromStdString(path));
        QVERIFY(reader.open(QIODevice::ReadOnly));

        QString error;
        // The reader was opened before this save, so it still reads the old bytes only if the file
        // was replaced rather than rewritten in place.
        QVERIFY2(SaveReportFile(path, SmallReport(), false, &error), qPrintable(error));
        QCOMPARE(reader.readAll(), old);
        QCOMPARE(FileBytes(path), QByteArray("Statistics by folders\n"));

        const std::string readOnly = scratch.Write("kept.rtf", old);
        QCOMPARE(::chmod(readOnly.c_str(), 0444), 0);
        // A read-only file in a closed folder can be neither rewritten nor replaced.
        QCOMPARE(::chmod(scratch.Path().c_str(), 0555), 0);
        {
            AsUnprivilegedUser unprivileged;
            QVERIFY(!CanWriteFile(readOnly));  // the statistics window refuses it as in use
            QVERIFY(!SaveReportFile(readOnly, SmallReport(), true, &error));
            QVERIFY(!error.isEmpty());
        }
        // Restored so that the entries of the folder can be removed afterwards; at 0555 they
        // cannot be unlinked.
        QCOMPARE(::chmod(scratch.Path().c_str(), 0755), 0);
        QCOMPARE(FileBytes(readOnly), old);
        // Only the two files remain, so the refused save left no temporary file behind.
        QCOMPARE(FolderEntries(scratch.Path()), (std::vector<std::string>{"kept.rtf", "report.txt"}));
    }

    // A copy that fills its file system reports the failure and leaves no partial file.
    // Needs a private mount namespace for a small tmpfs; skipped where none may be made.
    void copyIntoFullFileSystem()
    {
        Scratch scratch;
        const QByteArray small = PngBytes(4, 4);
        // 4 MiB, more than the 1 MiB tmpfs mounted over the target can take, so copying this file
        // must fail part way.
        const QByteArray big(4 << 20, 'x');
        const std::vector<std::string> sources = {scratch.Write("small.png", small), scratch.Write("big.bmp", big),
                                                  scratch.Write("after.png", small)};
        const std::string target = scratch.MakeFolder("full");

        // The child reports through this pipe as text, since test macros cannot be used in a
        // forked child.
        int report[2];
        QCOMPARE(::pipe(report), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(report[0]);
            // A new mount namespace with / made private keeps the tmpfs from showing outside the
            // child; any failure here exits with 77, which the parent turns into a skip.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", target.c_str(), "tmpfs", 0, "size=1m") != 0)
                ::_exit(77);
            const CopyOutcome outcome = CopyFilesInto(sources, target, true);
            // The report's first line is the copied count and the failure count, then the stage,
            // errno and source of the first failure; the target's entries follow, one per line.
            std::string text = std::to_string(outcome.Copied.size()) + " " + std::to_string(outcome.Failures.size());
            if (!outcome.Failures.empty())
                text += " " + std::to_string(int(outcome.Failures[0].Stage)) + " " +
                        std::to_string(outcome.Failures[0].Error) + " " + outcome.Failures[0].Source;
            for (const std::string &name : FolderEntries(target))
                text += "\n" + name;
            (void)!::write(report[1], text.data(), text.size());
            ::_exit(0);
        }
        ::close(report[1]);
        QByteArray text;
        char buffer[512];
        ssize_t n;
        // Reads until end of file, which comes once the child exits and its write end is closed.
        while ((n = ::read(report[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, n);
        ::close(report[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // Exit status 77 is the child's sign that it could not set up the namespace or the mount.
        if (WEXITSTATUS(status) == 77)
            QSKIP("no private mount namespace here (needs CAP_SYS_ADMIN)");

        const QList<QByteArray> lines = text.split('\n');
        // Only big.bmp fails, at the write stage with ENOSPC; one file is copied and after.png is
        // in neither list.
        const QByteArray expected = "1 1 " + QByteArray::number(int(CopyStage::Write)) + " "
                                    + QByteArray::number(ENOSPC) + " " + QByteArray::fromStdString(sources[1]);
        QCOMPARE(lines[0], expected);
        // The target holds only the copied small.png; nothing is left of the failed copy.
        QCOMPARE(lines.mid(1), QList<QByteArray>{"small.png"});  // no temporary, no partial copy
        // The copy must leave every source file byte for byte as it was.
        QCOMPARE(FileBytes(sources[0]), small);
        QCOMPARE(FileBytes(sources[1]), big);
        QCOMPARE(FileBytes(sources[2]), small);
    }
};

QTEST_GUILESS_MAIN(TestHostileWrites)
#include "tst_hostilewrites.moc"
