/*
 * Checks the chooser's helpers one at a time: which typed paths are refused, how blanks are
 * trimmed, which drive a folder lies on and the folder names below that drive's root, when the
 * edit field shows a hint, how nested folders are made, and the help text. Each slot stands alone;
 * only createsNestedFolders touches the disk, inside a scratch folder.
 */
#include <QtTest>

#include <sys/stat.h>

#include "core/chooser/ChooserRules.h"
#include "core/chooser/ChooserTexts.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

class TestChooserRules : public QObject {
    Q_OBJECT

private slots:
    void pathChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("incorrect");
        QTest::newRow("folder") << "/home/u/photos" << false;
        QTest::newRow("folder with final slash") << "/home/u/photos/" << false;
        QTest::newRow("root") << "/" << false;
        // A dot in the last name without a final slash makes it a file name and is refused; with
        // the slash, or in a name above, it is a folder.
        QTest::newRow("extension") << "/home/u/photos.old" << true;
        QTest::newRow("extension with final slash") << "/home/u/photos.old/" << false;
        QTest::newRow("dot in a folder above") << "/home/u.v/photos" << false;
        QTest::newRow("question mark") << "/home/u/what?" << true;
        QTest::newRow("bar") << "/home/u|x/" << true;
        QTest::newRow("star") << "/home/*/" << true;
        QTest::newRow("angle brackets") << "/home/<u>/" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("relative") << "photos/new/" << true;
        QTest::newRow("home shorthand") << "~/photos/" << true;
    }
    void pathChecks()
    {
        QFETCH(QString, typed);
        QFETCH(bool, incorrect);
        QCOMPARE(IsIncorrectPathName(TrimBlanks(typed.toStdString())), incorrect);
    }

    void trimsBlanksAndControlCharacters()
    {
        QCOMPARE(TrimBlanks("  \t/home/u/ \r\n"), std::string("/home/u/"));
        QCOMPARE(TrimBlanks("   "), std::string());
    }

    void walkFindsTheDriveAndTheNamesBelowIt()
    {
        DriveTable table(3);
        table[0].RootPath = "/home/u/";
        table[1].RootPath = "/";
        table[2].RootPath = "/media/usb/";
        // A folder maps to the drive whose root it lies under: /home/u/a/b/, and /home/u even
        // without its slash, give 0; other paths under / give 1; an empty table gives -1.
        QCOMPARE(DriveOfFolder(table, "/home/u/a/b/"), 0);
        QCOMPARE(DriveOfFolder(table, "/home/u"), 0);
        QCOMPARE(DriveOfFolder(table, "/home/other/"), 1);
        QCOMPARE(DriveOfFolder(table, "/media/usb/x/"), 2);
        QCOMPARE(DriveOfFolder(DriveTable{}, "/x/"), -1);

        QCOMPARE(FolderNamesBelow("/home/u/", "/home/u/a/b/"), (std::vector<std::string>{"a", "b"}));
        // Doubled slashes yield no empty name; the root itself, or a folder outside it, yields no
        // names.
        QCOMPARE(FolderNamesBelow("/", "/etc//x"), (std::vector<std::string>{"etc", "x"}));
        QVERIFY(FolderNamesBelow("/home/u/", "/home/u/").empty());
        QVERIFY(FolderNamesBelow("/media/usb/", "/home/u/a/").empty());
    }

    void hintOnlyWhenThePathIsCutOff()
    {
        // The hint shows only when the text is wider than the field: 100 in 120 shows none, 130
        // does. The margin counts against the fit, so 115 + 7 = 122 is over 120 and 113 + 7 = 120
        // is not.
        QCOMPARE(EditFieldHint("/a/b/", 100, 120), QString());
        QCOMPARE(EditFieldHint("/a/b/", 130, 120), QStringLiteral(" /a/b/ |"));
        // Resizing counts a margin of 7.
        QCOMPARE(EditFieldHint("/a/b/", 115, 120, 7), QStringLiteral(" /a/b/ |"));
        QCOMPARE(EditFieldHint("/a/b/", 113, 120, 7), QString());
    }

    void createsNestedFolders()
    {
        Scratch dir;
        const std::string nested = dir.Path("a/b/c");
        QVERIFY(!FolderExists(nested));
        QVERIFY(CreateFolderWithParents(nested + "/"));
        QVERIFY(FolderExists(dir.Path("a")) && FolderExists(nested));
        // Existing levels are fine; a file in the way is not a folder.
        QVERIFY(CreateFolderWithParents(nested));
        dir.Write("file", "x");
        QVERIFY(!CreateFolderWithParents(dir.Path("file/sub")));
        {
            dir.MakeFolder("closed");
            ::chmod(dir.Path("closed").c_str(), 0555);
            // The folder is read-only, and the creation runs as an unprivileged user so that its
            // mode bits apply; it must fail and leave no new level behind.
            AsUnprivilegedUser user;
            QVERIFY(!CreateFolderWithParents(dir.Path("closed/new/deeper")));
        }
        QVERIFY(!FolderExists(dir.Path("closed/new")));
    }

    void helpTextBreaksAfterCommas()
    {
        // The help text's line break is a carriage return placed after the comma, in both
        // languages.
        QCOMPARE(HelpMessage(0), QStringLiteral("If the specified folder does not exist,\rthe program creates it"));
        QCOMPARE(HelpMessage(1), QStringLiteral("Если указанная папка не существует,\rто программа создаёт её"));
    }
};

QTEST_GUILESS_MAIN(TestChooserRules)
#include "tst_chooserrules.moc"
