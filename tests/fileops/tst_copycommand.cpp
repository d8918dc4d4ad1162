#include <QtTest>

#include <QLineEdit>

#include <sys/stat.h>

#include "tests/chooser/ChooserFixture.h"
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

        CopyTargetFolder.clear();
        WhenModalShows<TfrmBrowseDir>([&target](TfrmBrowseDir *dialog) {
            dialog->edPath->setText(QString::fromStdString(target));
            dialog->btnOkClick();
        });
        QVERIFY(CopySelectedFiles(nullptr, paths, drives, machine.sources));
        QCOMPARE(CopyTargetFolder, target);
        QVERIFY(QFile::exists(QString::fromStdString(target + "a (2).png")));
        QVERIFY(QFile::exists(QString::fromStdString(target + "b.png")));

        // The next copy opens at the last destination; a cancelled chooser keeps it.
        QString opensAt;
        WhenModalShows<TfrmBrowseDir>([&opensAt](TfrmBrowseDir *dialog) {
            QTest::qWait(20);
            opensAt = dialog->edPath->text();
            dialog->reject();
        });
        QVERIFY(!CopySelectedFiles(nullptr, paths, drives, machine.sources));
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
        AnswerNextMessage(true, &shown);
        bool copied = true;
        {
            AsUnprivilegedUser user;
            copied = CopyFiles(nullptr, machine.Home(), {"a.png"}, true, closed);
        }
        QVERIFY(!copied);
        QVERIFY2(shown.startsWith(QStringLiteral("Not copied into “")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("a.png — ")));
    }
};

QTEST_MAIN(TestCopyCommand)
#include "tst_copycommand.moc"
