/*
 * Exercises the drive box against a fake mount table. The box lists the home drive, the root and
 * each offered volume, and it remembers which drive's tree is shown. Picking a different drive
 * asks the owner to build that tree. The build runs with a "Please wait" window open over the
 * owner, and the owner stays disabled meanwhile. DriveChosen follows only once that window is
 * closed: right away, or with SetTreeBuiltLater only when DriveTreeBuilt is called.
 * MountWatcher::Recheck passes mount changes to the box, which refills itself and rebuilds nothing
 * unless the shown drive went away.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QDir>
#include <QVBoxLayout>

#include <fstream>
#include <map>

#include "core/text/Language.h"
#include "platform/icons/IconTable.h"
#include "platform/volumes/MountWatcher.h"
#include "tests/support/FakeMountTable.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WidgetPictures.h"
#include "ui/drives/DriveItemDelegate.h"
#include "ui/drives/FolderTreeMenu.h"
#include "ui/drives/KavoDriveBox.h"
#include "ui/WindowKit.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/progress/TfrmProgress.h"
#include "ui/tree/KavoTreeView.h"
#include "tests/support/TestPictures.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// A fixture machine: a home folder on "/", and volumes the test mounts and unmounts by
// rewriting the mount table.
struct FixtureMachine : FakeMountTable {
    // Folders made in the fixture's scratch directory: "usb", "disc" and "net" are the roots the
    // tests mount, the rest make up the home tree.
    FixtureMachine()
        : FakeMountTable({"home/Documents", "home/Music", "home/Pictures", "home/Pictures/Holidays",
                          "home/Pictures/Holidays/2024", "home/Pictures/Holidays/2025", "home/Pictures/Icons",
                          "home/Pictures/Scans", "home/Videos", "usb", "usb/Photos", "disc", "disc/Covers", "net",
                          "net/Shared"})
    {
    }
    // The absolute path of a fixture folder, which is also the mark the box gives a volume mounted
    // there.
    QString Mark(const char *name) const { return QString::fromStdString(dir.Path(name)); }
};

// The DriveMarkRole of every item in list order, so a comparison shows both which drives are
// listed and where.
QStringList Marks(const KavoDriveBox &box)
{
    QStringList marks;
    for (int i = 0; i < box.count(); ++i)
        marks << box.itemData(i, DriveMarkRole).toString();
    return marks;
}

// What the owner saw when it was asked to build a tree.
struct BuildRecord {
    QString mark;
    bool progressOpen;
    // Minus one when no progress window was open during the build.
    int progressMode;
    // False means the waiting window had disabled the owner while the tree was built.
    bool openerEnabled;
};

}  // namespace

class TestDriveBox : public QObject {
    Q_OBJECT

private slots:
    // The language is a shared singleton that pictures switches, so English is restored after
    // every test.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    void fillsFromTheMountTable();
    void offersReadableVolumesOnly_data();
    void offersReadableVolumesOnly();
    void pickBuildsTheTreeInsideTheWaitingWindow();
    void treeBuiltLaterKeepsTheWaitingWindowUntilItStands();
    void volumesComingAndGoingKeepTheShownDrive();
    void shownDriveGoingShowsTheHomeDrive();
    void pictures();
};

// With usb and disc mounted, the list is home, root, then the volumes. Item text is the mark in
// brackets, two spaces and the label. The home drive starts out shown and current, with its root
// path being the home folder plus a slash.
void TestDriveBox::fillsFromTheMountTable()
{
    FixtureMachine machine;
    machine.Mount({"usb", "disc"});
    MountWatcher watcher(machine.sources);
    KavoDriveBox box;
    box.WatchMounts(&watcher);

    QCOMPARE(Marks(box), (QStringList{"~", "/", machine.Mark("usb"), machine.Mark("disc")}));
    QCOMPARE(box.itemText(0), QStringLiteral("[~]  vda"));
    QCOMPARE(box.itemText(2), QStringLiteral("[") + machine.Mark("usb") + QStringLiteral("]  sdb1"));
    QCOMPARE(box.itemData(3, DriveLabelRole).toString(), QStringLiteral("sr0"));
    QCOMPARE(box.ShownDriveIndex(), 0);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.ShownDrive()->RootPath, machine.sources.HomeFolder + "/");
}

// Rows give the third drive's type and media status and whether the box offers it: readable and
// empty media are offered, but missing media, failed reads, RAM disks and unknown types are not.
void TestDriveBox::offersReadableVolumesOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("offered");
    QTest::newRow("readable") << int(dtRemovable) << int(msReadable) << true;
    QTest::newRow("empty") << int(dtOptical) << int(msEmpty) << true;
    QTest::newRow("no medium") << int(dtOptical) << int(msNotReady) << false;
    QTest::newRow("unreadable") << int(dtFixed) << int(msFailed) << false;
    QTest::newRow("RAM disk") << int(dtRamDisk) << int(msReadable) << false;
    QTest::newRow("unknown type") << int(dtUnknown) << int(msReadable) << false;
}

void TestDriveBox::offersReadableVolumesOnly()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(bool, offered);
    // Three fixed, readable drives that differ only in the third, whose type and status come from
    // the row.
    DriveTable table(3);
    const char *marks[] = {"~", "/", "/media/x"};
    for (int i = 0; i < 3; ++i) {
        table[i].Mark = marks[i];
        table[i].RootPath = i == 0 ? "/home/u/" : i == 1 ? "/" : "/media/x/";
        table[i].Label = "vol";
        table[i].Caption = DriveCaption(table[i].Mark, table[i].Label);
        table[i].DriveType = dtFixed;
        table[i].MediaStatus = msReadable;
        table[i].DriveNumber = i;
    }
    table[2].DriveType = DriveTypeCode(type);
    table[2].MediaStatus = MediaStatusCode(status);
    KavoDriveBox box;
    // Index 2 is asked for; when that drive is left out, the box falls back to the home drive at
    // index 0.
    box.RefillDriveList(table, 2);
    QCOMPARE(box.count(), offered ? 3 : 2);
    // The drive asked for is selected; one that is not offered leaves the home drive.
    QCOMPARE(box.currentIndex(), offered ? 2 : 0);
    QCOMPARE(box.ShownDriveIndex(), box.currentIndex());
}

void TestDriveBox::pickBuildsTheTreeInsideTheWaitingWindow()
{
    FixtureMachine machine;
    machine.Mount({"usb", "disc"});
    MountWatcher watcher(machine.sources);
    QWidget owner;
    // The box is a child of owner, and the waiting window is looked for over owner.
    auto *box = new KavoDriveBox(&owner);
    owner.resize(300, 400);
    owner.show();
    box->WatchMounts(&watcher);

    QList<BuildRecord> builds;
    QStringList chosen;
    connect(box, &KavoDriveBox::BuildDriveTree, this, [&](const tWindowDriveParameter &drive) {
        // Read inside the handler, so the record shows the state while the tree was being built,
        // not after.
        TfrmProgress *window = ProgressSession::OpenOver(&owner);
        builds << BuildRecord{QString::fromStdString(drive.Mark), window != nullptr, window ? window->Mode() : -1,
                              owner.isEnabled()};
    });
    connect(box, &KavoDriveBox::DriveChosen, this, [&](const tWindowDriveParameter &drive) {
        QVERIFY(!ProgressSession::OpenOver(&owner));
        QVERIFY(owner.isEnabled());
        chosen << QString::fromStdString(drive.Mark);
    });

    // Emitting activated imitates the user picking item 2, the usb volume.
    emit box->activated(2);
    QCOMPARE(builds.size(), 1);
    QCOMPARE(builds[0].mark, machine.Mark("usb"));
    QVERIFY(builds[0].progressOpen);
    QCOMPARE(builds[0].progressMode, int(pmPleaseWait));
    QVERIFY(!builds[0].openerEnabled);
    QCOMPARE(chosen, QStringList{machine.Mark("usb")});
    QCOMPARE(box->ShownDriveIndex(), 2);

    // The drive already shown: nothing to do.
    emit box->activated(2);
    // Picking the already shown drive emits neither BuildDriveTree nor DriveChosen.
    QCOMPARE(builds.size(), 1);
    QCOMPARE(chosen.size(), 1);
}

// An owner that builds its tree on a job: the waiting window stays over it (and it stays
// disabled) until the tree stands; only then does the pick count as chosen.
void TestDriveBox::treeBuiltLaterKeepsTheWaitingWindowUntilItStands()
{
    FixtureMachine machine;
    machine.Mount({"usb"});
    MountWatcher watcher(machine.sources);
    QWidget owner;
    auto *box = new KavoDriveBox(&owner);
    // From here on, the waiting window stays open after BuildDriveTree returns, until
    // DriveTreeBuilt reports the tree done.
    box->SetTreeBuiltLater(true);
    owner.resize(300, 400);
    owner.show();
    box->WatchMounts(&watcher);
    QStringList chosen;
    connect(box, &KavoDriveBox::DriveChosen, this,
            [&](const tWindowDriveParameter &drive) { chosen << QString::fromStdString(drive.Mark); });

    emit box->activated(2);
    QVERIFY(chosen.isEmpty());
    TfrmProgress *waiting = ProgressSession::OpenOver(&owner);
    QVERIFY(waiting);
    QCOMPARE(waiting->Mode(), int(pmPleaseWait));
    QVERIFY(!owner.isEnabled());
    // The window grows and the owner's events run meanwhile.
    QTRY_COMPARE(waiting->size(), QSize(TfrmProgress::ClientWidth + BorderExtra(), TfrmProgress::ClientHeight + BorderExtra()));

    // Closes the waiting window, enables the owner again, and only now reports the pending pick as
    // chosen.
    box->DriveTreeBuilt();
    QVERIFY(!ProgressSession::OpenOver(&owner));
    QVERIFY(owner.isEnabled());
    QCOMPARE(chosen, QStringList{machine.Mark("usb")});
    // A tree rebuilt without a pick (the shown drive went) chooses nothing.
    box->DriveTreeBuilt();
    QCOMPARE(chosen.size(), 1);
}

// Arrivals and removals refill the box, several at once, and the shown drive keeps its
// tree at whatever item it moved to.
void TestDriveBox::volumesComingAndGoingKeepTheShownDrive()
{
    FixtureMachine machine;
    machine.Mount({"usb"});
    MountWatcher watcher(machine.sources);
    KavoDriveBox box;
    box.WatchMounts(&watcher);
    QStringList built;
    connect(&box, &KavoDriveBox::BuildDriveTree, this,
            [&](const tWindowDriveParameter &drive) { built << QString::fromStdString(drive.Mark); });
    emit box.activated(2);
    QCOMPARE(built, QStringList{machine.Mark("usb")});
    built.clear();

    // Two volumes arrive in one change; the shown usb volume moves to index 4 and both the shown
    // and current index follow it without a new build.
    machine.Mount({"disc", "net", "usb"});
    watcher.Recheck();
    QCOMPARE(Marks(box), (QStringList{"~", "/", machine.Mark("disc"), machine.Mark("net"), machine.Mark("usb")}));
    QCOMPARE(box.ShownDriveIndex(), 4);
    QCOMPARE(box.currentIndex(), 4);
    QVERIFY(built.isEmpty());

    // Both go again, and usb moves back to index 2, still without a build.
    machine.Mount({"usb"});
    watcher.Recheck();
    QCOMPARE(Marks(box), (QStringList{"~", "/", machine.Mark("usb")}));
    QCOMPARE(box.ShownDriveIndex(), 2);
    QVERIFY(built.isEmpty());

    // After the shift, another pick still builds.
    emit box.activated(1);
    QCOMPARE(built, QStringList{"/"});
}

void TestDriveBox::shownDriveGoingShowsTheHomeDrive()
{
    FixtureMachine machine;
    machine.Mount({"usb"});
    MountWatcher watcher(machine.sources);
    KavoDriveBox box;
    box.WatchMounts(&watcher);
    // This pick is made before the handler is connected, so only builds caused by the later change
    // are recorded.
    emit box.activated(2);

    QList<BuildRecord> builds;
    connect(&box, &KavoDriveBox::BuildDriveTree, this, [&](const tWindowDriveParameter &drive) {
        builds << BuildRecord{QString::fromStdString(drive.Mark), ProgressSession::OpenOver(&box) != nullptr, -1, true};
    });
    // The shown stick goes and a disc comes in the same change.
    machine.Mount({"disc"});
    watcher.Recheck();
    QCOMPARE(Marks(box), (QStringList{"~", "/", machine.Mark("disc")}));
    // The usb volume's removal and the disc's arrival together cause exactly one build, for the
    // home drive, with no waiting window over the box.
    QCOMPARE(builds.size(), 1);
    QCOMPARE(builds[0].mark, QStringLiteral("~"));
    QVERIFY(!builds[0].progressOpen);
    QCOMPARE(box.ShownDriveIndex(), 0);
    QCOMPARE(box.currentIndex(), 0);
}

void TestDriveBox::pictures()
{
    FixtureMachine machine;
    machine.Mount({"usb", "disc", "net"});
    MountWatcher watcher(machine.sources);
    // Each language gets a fresh pane, whose box and tree belong to that loop pass and go with it.
    for (int language : {int(English), int(Russian)}) {
        LanguageSwitch::Instance().SetLanguage(language);
        const QString suffix = language == English ? QStringLiteral("en") : QStringLiteral("ru");

        // The left pane: the drive box above the tree of the home drive, two folders
        // open and a folder below them current.
        QWidget pane;
        pane.setFixedSize(260, 300);
        auto *column = new QVBoxLayout(&pane);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(2);
        auto *box = new KavoDriveBox(&pane);
        box->UseMainWindowLook();
        auto *tree = new TKavoTreeView(&pane);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setIndentation(19);
        tree->setFont(QFont(QStringLiteral("Tahoma"), 10));
        QPalette palette = tree->palette();
        palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
        tree->setPalette(palette);
        new FolderTreeMenu(tree, &pane);
        column->addWidget(box);
        column->addWidget(tree);
        box->WatchMounts(&watcher);
        // After WatchMounts the shown drive is the home drive; its tree is built with the icon for
        // that drive.
        const tWindowDriveParameter &home = *box->ShownDrive();
        tree->BuildDriveTree(home.RootPath, IconTable::Instance().Icon(DriveIconIndexOf(home)));
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));

        QTreeWidgetItem *root = tree->topLevelItem(0);
        QTreeWidgetItem *pictures = TKavoTreeView::FindSiblingByName(root->child(0), QStringLiteral("Pictures"));
        QVERIFY(pictures);
        pictures->setExpanded(true);
        QTreeWidgetItem *holidays = TKavoTreeView::FindSiblingByName(pictures->child(0), QStringLiteral("Holidays"));
        QVERIFY(holidays);
        holidays->setExpanded(true);
        // The bold mark moves with the current node: it is cleared on the old node, then both the
        // current item and the current node change before the new one is set bold.
        TKavoTreeView::SetNodeBold(tree->CurrentNode(), false);
        tree->setCurrentItem(holidays->child(0));
        tree->SetCurrentNode(holidays->child(0));
        TKavoTreeView::SetNodeBold(holidays->child(0), true);
        QVERIFY(test::SaveGrab(pane, QStringLiteral("drivebox-tree-%1.png").arg(suffix)));
        QVERIFY(test::SaveGrab(*box, QStringLiteral("drivebox-closed-%1.png").arg(suffix)));

        // The event loop runs between the user's clicks: the closing of the expansions'
        // waiting windows is handled before the list drops down.
        QTest::qWait(50);
        // Item 2 becomes current, so item 0 stays unselected in the dropped list.
        box->setCurrentIndex(2);
        box->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(box->view()->window()));
        const QImage dropped = box->view()->grab().toImage();
        QVERIFY(test::SavePicture(dropped, QStringLiteral("drivebox-dropped-%1.png").arg(suffix)));
        // The open list has the box's tooltip yellow, as the box itself: at the far end of
        // an unselected item, where no text reaches.
        const QRect first = box->view()->visualRect(box->model()->index(0, 0));
        // Two pixels in from the right end of item 0, mapped from viewport to view coordinates and
        // then scaled by the device pixel ratio, because the grabbed image is in device pixels.
        const QPoint blank(box->view()->viewport()->mapTo(box->view(), QPoint(first.right() - 2, first.center().y())));
        QCOMPARE(dropped.pixelColor(blank * dropped.devicePixelRatio()), QColor(0xFF, 0xFF, 0xE1));
        box->hidePopup();
    }
}

QTEST_MAIN(TestDriveBox)
#include "tst_drivebox.moc"
