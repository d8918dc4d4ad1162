/*
 * Exercises the folder chooser dialog TfrmBrowseDir against the folders of a ChooserMachine
 * fixture. It checks the tree that opens at the initial folder, the path field and OK button that
 * follow the current node, the checks and folder creation behind OK, and the bounds that
 * ChooseFolder remembers from one opening to the next. Message boxes are answered ahead of time
 * with AnswerNextMessage, and modal runs are driven from WhenModalShows callbacks. So each test
 * queues its answers or callbacks before the call that brings up the message or the dialog.
 */
#include <QtTest>

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTreeWidgetItem>

#include "core/chooser/ChooserTexts.h"
#include "core/text/Language.h"
#include "tests/chooser/ChooserFixture.h"
#include "ui/ResizeGrip.h"
#include "ui/drives/KavoDriveBox.h"
#include "ui/messages/TfrmKavoMsg.h"
#include "ui/tree/KavoTreeView.h"
#include "windows/chooser/TfrmBrowseDir.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Collects the first-column text of each direct child in order; a null node gives an empty list
// because the loop tests the node before counting its children.
QStringList ChildTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; node && i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Handles pending events a fixed five times, so that a move or a grip release has been dealt with
// before the geometry is read; it does not wait for any condition.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The tree's folders are read on a job after the dialog shows: waits until it stands
// at the initial folder.
bool TreeShown(const TfrmBrowseDir &dialog)
{
    // qWaitFor keeps the event loop running while it polls and returns false after 10 seconds; the
    // tests check that result with QVERIFY, and the modal callbacks ignore it.
    return QTest::qWaitFor([&dialog] { return dialog.TreeShown(); }, 10000);
}

}  // namespace

class TestChooserWindow : public QObject {
    Q_OBJECT

private slots:
    // The remembered bounds are shared by every opening of the chooser; init runs before each
    // test, and clearing them here keeps one test's geometry from placing the next test's dialog.
    void init() { RememberedChooserBounds() = ChooserBounds{}; }

    void opensAtTheInitialFolder()
    {
        ChooserMachine machine;
        // The initial folder is passed without a trailing slash, yet the path field checked below
        // is expected to end in one.
        TfrmBrowseDir dialog(OwnerFrame{0, 0, 0, 0}, machine.Home("Pictures/Holidays"), 0, "Prompt", machine.sources);
        dialog.show();
        QVERIFY(TreeShown(dialog));
        QTreeWidgetItem *root = dialog.TreeView->topLevelItem(0);
        // The first top-level node's path equals the fixture's home folder, so the tree is rooted
        // at home rather than at the file system root.
        QCOMPARE(TKavoTreeView::NodePath(root, true), machine.Home());
        // value(0) yields null when no node matches, so the QVERIFY below also covers a missing
        // Pictures node.
        QTreeWidgetItem *pictures = dialog.TreeView->findItems("Pictures", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(pictures && pictures->isExpanded());
        // Exactly these two children, in this order, are expected, which is why child(1) below is
        // Scans.
        QCOMPARE(ChildTexts(pictures), (QStringList{"Holidays", "Scans"}));
        // The dialog's own current node, Qt's current item and the bold font must all name the
        // same node.
        QTreeWidgetItem *holidays = dialog.TreeView->CurrentNode();
        QVERIFY(holidays);
        QCOMPARE(holidays->text(0), QStringLiteral("Holidays"));
        QVERIFY(holidays->font(0).bold());
        QCOMPARE(dialog.TreeView->currentItem(), holidays);
        QCOMPARE(dialog.edPath->text(), QString::fromStdString(machine.Home("Pictures/Holidays/")));
        QVERIFY(dialog.btnOk_A->isEnabled());

        // Picking another folder moves the bold mark and the path.
        QTreeWidgetItem *scans = pictures->child(1);
        // Changing Qt's current item is enough for the dialog to move its bold mark and rewrite
        // the path field; no click is needed.
        dialog.TreeView->setCurrentItem(scans);
        QVERIFY(!holidays->font(0).bold() && scans->font(0).bold());
        QCOMPARE(dialog.edPath->text(), QString::fromStdString(machine.Home("Pictures/Scans/")));

        // A text made only of spaces counts as no path, so OK is disabled.
        dialog.edPath->setText("   ");
        QVERIFY(!dialog.btnOk_A->isEnabled());
    }

    void missingInitialFolderOpensAtTheHomeRoot()
    {
        ChooserMachine machine;
        // The fixture does not create Gone/Away, so the dialog falls back to the first top-level
        // node, and the path field shows the home folder.
        TfrmBrowseDir dialog(OwnerFrame{0, 0, 0, 0}, machine.Home("Gone/Away/"), 0, "Prompt", machine.sources);
        dialog.show();
        QVERIFY(TreeShown(dialog));
        QCOMPARE(dialog.TreeView->CurrentNode(), dialog.TreeView->topLevelItem(0));
        QCOMPARE(dialog.edPath->text(), QString::fromStdString(machine.Home()));
    }

    void okChecksThePathAndCreatesMissingFolders()
    {
        ChooserMachine machine;
        TfrmBrowseDir dialog(OwnerFrame{0, 0, 0, 0}, {}, 0, "Prompt", machine.sources);
        dialog.show();
        QVERIFY(TreeShown(dialog));
        // Each expected message is compared in the form TfrmKavoMsg::DisplayText gives to the
        // English text, which is how the message box shows it.
        const ChooserTexts &texts = FolderChooserTexts();

        QString shown;
        // This path draws the incorrect-path message rather than the create question; answering
        // that message leaves the dialog open.
        dialog.edPath->setText(QString::fromStdString(machine.Home("photos.old")));
        // Queues the answer for the next message box and records the text that box shows in shown.
        AnswerNextMessage(true, &shown);
        dialog.btnOkClick();
        QCOMPARE(shown, TfrmKavoMsg::DisplayText(texts.incorrectPath.english()));
        QVERIFY(dialog.isVisible());

        const std::string missing = machine.Home("new/deeper/");
        // The trailing blanks are dropped: ChosenFolder below equals missing without them.
        dialog.edPath->setText(QString::fromStdString(missing) + "  ");
        // Answering no to the create question keeps the dialog open and creates nothing, not even
        // the first missing level, new.
        AnswerNextMessage(false, &shown);
        dialog.btnOkClick();
        QCOMPARE(shown, TfrmKavoMsg::DisplayText(texts.createQuestion.english()));
        QVERIFY(dialog.isVisible());
        QVERIFY(!QDir(QString::fromStdString(machine.Home("new"))).exists());

        // Answering yes creates the whole chain new/deeper at once and accepts the dialog;
        // ChosenFolder returns the path with its trailing slash.
        AnswerNextMessage(true);
        dialog.btnOkClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QDir(QString::fromStdString(missing)).exists());
        QCOMPARE(dialog.ChosenFolder(), missing);
    }

    void folderThatCannotBeMadeIsReported()
    {
        ChooserMachine machine;
        // A plain file named file under home makes creating file/sub fail.
        machine.dir.Write("home/file", "x");
        TfrmBrowseDir dialog(OwnerFrame{0, 0, 0, 0}, {}, 0, "Prompt", machine.sources);
        dialog.show();
        QVERIFY(TreeShown(dialog));
        QString shown;
        dialog.edPath->setText(QString::fromStdString(machine.Home("file/sub")));
        // Two answers are queued in order: yes to the create question, then yes to the not-created
        // report, whose text is the one recorded.
        AnswerNextMessage(true);
        AnswerNextMessage(true, &shown);
        dialog.btnOkClick();
        QCOMPARE(shown, TfrmKavoMsg::DisplayText(FolderChooserTexts().notCreated.english()));
        QVERIFY(dialog.isVisible());
    }

    void acceptedCloseRemembersThePlace()
    {
        ChooserMachine machine;
        DriveTable drives;
        std::string folder = machine.Home("Music");
        // The callback runs inside the modal dialog that ChooseFolder opens, so it can set the
        // geometry and press OK there.
        WhenModalShows<TfrmBrowseDir>([](TfrmBrowseDir *dialog) {
            TreeShown(*dialog);  // the path field is filled once the tree stands
            dialog->setGeometry(40, 50, 500, 400);
            dialog->btnOkClick();
        });
        // ChooseFolder returns true on accept and writes the chosen folder back through folder,
        // adding the trailing slash.
        QVERIFY(ChooseFolder(nullptr, drives, folder, 0, "Prompt", machine.sources));
        QCOMPARE(folder, machine.Home("Music/"));
        // The caller's empty table received the dialog's reading of the volumes.
        QCOMPARE(drives.size(), std::size_t(2));
        // The bounds remembered are those set just before OK: left 40, width 500.
        const ChooserBounds bounds = RememberedChooserBounds();
        QCOMPARE(bounds.Left, 40);
        QCOMPARE(bounds.Width, 500);

        QRect seen;
        // The second opening is seen at the remembered 40,50 500x400. Moving it to 0,0 and then
        // rejecting leaves the remembered bounds and the caller's folder as they were.
        WhenModalShows<TfrmBrowseDir>([&seen](TfrmBrowseDir *dialog) {
            seen = dialog->geometry();
            dialog->move(0, 0);
            dialog->reject();
        });
        QVERIFY(!ChooseFolder(nullptr, drives, folder, 0, "Prompt", machine.sources));
        QCOMPARE(seen, QRect(40, 50, 500, 400));
        QCOMPARE(RememberedChooserBounds().Left, 40);
        QCOMPARE(folder, machine.Home("Music/"));
    }

    // Made larger with its grip, the dialog keeps its place: the next opening comes up
    // where this one stood, at its new size.
    void gripResizeKeepsThePlace()
    {
        ChooserMachine machine;
        DriveTable drives;
        std::string folder = machine.Home("Music");
        QRect before, after;
        WhenModalShows<TfrmBrowseDir>([&](TfrmBrowseDir *dialog) {
            TreeShown(*dialog);
            // Moves to a known place and lets the move settle, so that before holds the real
            // starting geometry.
            dialog->move(120, 90);
            Settle();
            before = dialog->geometry();
            auto *grip = dialog->findChild<ResizeGrip *>();
            QVERIFY(grip);
            const QPoint start = grip->rect().center();
            // Presses at the grip's centre in its own coordinates.
            QTest::mousePress(grip, Qt::LeftButton, {}, start);
            // One move: the grip travels with the corner it pulls.
            QTest::mouseMove(grip, start + QPoint(60, 40));
            // Released at the grip's own centre: having followed the corner, the grip lies under
            // the pointer again.
            QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->rect().center());
            Settle();
            after = dialog->geometry();
            dialog->btnOkClick();
        });
        QVERIFY(ChooseFolder(nullptr, drives, folder, 0, "Prompt", machine.sources));
        QCOMPARE(after.topLeft(), before.topLeft());
        // The top-left stays put and the size grows by exactly the drag, 60 by 40.
        QCOMPARE(after.size(), before.size() + QSize(60, 40));
        const ChooserBounds bounds = RememberedChooserBounds();
        // The remembered bounds equal the resized geometry, field for field.
        QCOMPARE(QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height), after);

        QRect seen;
        WhenModalShows<TfrmBrowseDir>([&seen](TfrmBrowseDir *dialog) {
            seen = dialog->geometry();
            dialog->reject();
        });
        QVERIFY(!ChooseFolder(nullptr, drives, folder, 0, "Prompt", machine.sources));
        // The next opening comes up at the resized geometry.
        QCOMPARE(seen, after);
    }

    // Under a window manager the grip hands the resize to it, and the window learns its
    // new place and size late. Resized once, the dialog must come up at that size at
    // every later opening, not grow by its own position (run by the
    // tst_chooserwindow_openbox test, on a virtual screen under openbox).
    void gripResizeUnderAWindowManager()
    {
        // Runs only when QUILLET_WINDOW_MANAGER is set and the platform is xcb; otherwise the test
        // is skipped.
        if (qEnvironmentVariableIsEmpty("QUILLET_WINDOW_MANAGER") || QGuiApplication::platformName() != "xcb")
            QSKIP("needs a window manager on X11 (tests/chooser/under-openbox.sh)");
        // Runs one xdotool command, waits up to 10 seconds for it to end while events keep
        // flowing, then pauses 150 ms before the next command.
        const auto xdotool = [](const QStringList &arguments) {
            QProcess tool;
            tool.start(QStringLiteral("xdotool"), arguments);
            // The dialog keeps drawing and reacting meanwhile.
            QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 10000);
            QTest::qWait(150);
        };
        ChooserMachine machine;
        DriveTable drives;
        std::string folder = machine.Home("Music");
        QSize before;
        QRect resized;
        WhenModalShows<TfrmBrowseDir>([&](TfrmBrowseDir *dialog) {
            // Waits until the dialog is active, then for the tree, then half a second more, so
            // that before is measured after the window manager has placed the window.
            QTest::qWaitForWindowActive(dialog);
            TreeShown(*dialog);
            QTest::qWait(500);
            before = dialog->size();
            // A busy machine's window manager may miss a drag that starts before it has
            // taken the pointer over: the drag is tried again, a little slower each time.
            auto *grip = dialog->findChild<ResizeGrip *>();
            for (int attempt = 1; grip && attempt <= 4 && dialog->size() == before; ++attempt) {
                // xdotool works in screen coordinates, so the grip's centre is mapped to global
                // ones.
                const QPoint start = grip->mapToGlobal(grip->rect().center());
                xdotool({"mousemove", QString::number(start.x()), QString::number(start.y())});
                xdotool({"mousedown", "1"});
                QTest::qWait(300 * attempt);  // the window manager takes the pointer over
                // Three steps of 10 by 7 make a total drag of 30 by 21, the growth that the wait
                // below and the check after ChooseFolder expect.
                for (int step = 1; step <= 3; ++step)
                    xdotool({"mousemove", QString::number(start.x() + 10 * step), QString::number(start.y() + 7 * step)});
                xdotool({"mouseup", "1"});
                // Each attempt waits longer, 2 s times the attempt number; the loop stops once the
                // size differs from before, even if the new size is not the one expected.
                QTest::qWaitFor([&] { return dialog->size() == before + QSize(30, 21); }, 2000 * attempt);
            }
            QTest::qWait(300);
            // The client area's global origin and size form the same measure taken at each later
            // opening.
            resized = QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
            dialog->btnOkClick();
        });
        QVERIFY(ChooseFolder(nullptr, drives, folder, 0, "Prompt", machine.sources));
        QCOMPARE(resized.size(), before + QSize(30, 21));
        // Three more openings must each match the first resize exactly; a place or size that
        // drifted at each opening would fail at opening 2 or later.
        for (int opening = 2; opening <= 4; ++opening) {
            QRect seen;
            WhenModalShows<TfrmBrowseDir>([&](TfrmBrowseDir *dialog) {
                QTest::qWaitForWindowExposed(dialog);
                TreeShown(*dialog);
                QTest::qWait(500);  // what the window manager says comes meanwhile
                seen = QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
                dialog->btnOkClick();
            });
            QVERIFY(ChooseFolder(nullptr, drives, folder, 0, "Prompt", machine.sources));
            // On failure the message gives the opening number with the seen and the expected
            // position and size.
            QVERIFY2(seen == resized, qPrintable(QStringLiteral("opening %1: %2,%3 %4x%5, not %6,%7 %8x%9")
                                                     .arg(opening).arg(seen.x()).arg(seen.y()).arg(seen.width()).arg(seen.height())
                                                     .arg(resized.x()).arg(resized.y()).arg(resized.width()).arg(resized.height())));
        }
    }

    // The dialog is never shown here; the help button alone produces the message.
    void helpMessage()
    {
        ChooserMachine machine;
        TfrmBrowseDir dialog(OwnerFrame{0, 0, 0, 0}, {}, 0, "Prompt", machine.sources);
        QString shown;
        AnswerNextMessage(true, &shown);
        dialog.btnHelpClick();
        // HelpMessage gets the same 0 that the dialog was built with.
        QCOMPARE(shown, TfrmKavoMsg::DisplayText(HelpMessage(0)));
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs every private slot in
// turn.
QTEST_MAIN(TestChooserWindow)
#include "tst_chooserwindow.moc"
