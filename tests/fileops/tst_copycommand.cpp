/*
 * Tests the chooser's copy commands. CopySelectedFiles asks for a destination through a
 * TfrmBrowseDir dialog, which WhenModalShows answers by typing a path or by reading and rejecting
 * it. It starts a Job, reports success through a callback and keeps the chosen folder in
 * CopyTargetFolder for the next chooser. CopyFiles copies into a given folder and shows a message
 * when it fails; AnswerNextMessage answers that message and captures its text.
 */
#include <QtTest>

#include <QLineEdit>

#include <optional>

#include <sys/stat.h>

#include "tests/chooser/ChooserFixture.h"
#include "core/jobs/Job.h"
#include "windows/chooser/CopyCommand.h"
#include "windows/chooser/TfrmBrowseDir.h"

using namespace quillet;
using namespace quillet::test;

class TestCopyCommand : public QObject {
    Q_OBJECT

private slots:
    void copyAsksForTheFolderAndRemembersIt()
    {
        ChooserMachine machine;
        const std::vector<std::string> paths{machine.dir.Write("home/Pictures/a.png", "A"),
                                             machine.dir.Write("home/Pictures/b.png", "B")};
        const std::string target = machine.Home("Music/");
        machine.dir.Write("home/Music/a.png", "old");
        DriveTable drives;

        // Starting with no remembered folder shows that the later value comes from this copy.
        CopyTargetFolder.clear();
        WhenModalShows<TfrmBrowseDir>([&target](TfrmBrowseDir *dialog) {
            dialog->edPath->setText(QString::fromStdString(target));
            dialog->btnOkClick();
        });
        // The optional tells "callback never called" apart from a false result.
        std::optional<bool> copied;
        Job *job = CopySelectedFiles(nullptr, paths, drives, machine.sources, [&copied](bool ok) { copied = ok; });
        QVERIFY(job);
        QSignalSpy finished(job, &Job::finished);
        // The copy runs as a background job; the wait allows up to 20 seconds for it to finish.
        QVERIFY(finished.wait(20000));
        QCOMPARE(copied, std::optional<bool>(true));
        QCOMPARE(CopyTargetFolder, target);
        // a.png already exists in the target, so the copy takes the free name "a (2).png" and the
        // old file stays.
        QVERIFY(QFile::exists(QString::fromStdString(target + "a (2).png")));
        QVERIFY(QFile::exists(QString::fromStdString(target + "b.png")));

        // The next copy opens at the last destination; a cancelled chooser keeps it.
        QString opensAt;
        WhenModalShows<TfrmBrowseDir>([&opensAt](TfrmBrowseDir *dialog) {
            // The path is read only once the folder tree is shown.
            QTest::qWaitFor([dialog] { return dialog->TreeShown(); }, 10000);
            opensAt = dialog->edPath->text();
            dialog->reject();
        });
        copied.reset();
        // A cancelled chooser starts no job and still calls back with false.
        QVERIFY(!CopySelectedFiles(nullptr, paths, drives, machine.sources, [&copied](bool ok) { copied = ok; }));
        QCOMPARE(copied, std::optional<bool>(false));
        QCOMPARE(opensAt, QString::fromStdString(target));
        QCOMPARE(CopyTargetFolder, target);
    }

    void unwritableTargetIsReported()
    {
        ChooserMachine machine;
        machine.dir.Write("home/a.png", "A");
        const std::string closed = machine.dir.MakeFolder("closed");
        ::chmod(closed.c_str(), 0555);
        QString shown;
        // The next message is answered and its text is stored in shown, checked after the copy.
        AnswerNextMessage(true, &shown);
        bool copied = true;
        {
            // The copy's job meets the same rights: the whole process is unprivileged.
            AsUnprivilegedUser user;
            Job *job = CopyFiles(nullptr, machine.Home(), {"a.png"}, true, closed, [&copied](bool ok) { copied = ok; });
            QVERIFY(job);
            QSignalSpy finished(job, &Job::finished);
            QVERIFY(finished.wait(20000));
        }
        QVERIFY(!copied);
        // The failure text names the target folder first and then each failed file followed by a
        // dash and its reason.
        QVERIFY2(shown.startsWith(QStringLiteral("Not copied into “")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("a.png — ")));
    }
};

QTEST_MAIN(TestCopyCommand)
#include "tst_copycommand.moc"
