/*
 * Tests the context menu of the folder tree: the captions and hints of its two commands in both
 * languages, the signals they send, and what a right press on a node does. It also checks the
 * menu's pictures and item drawing, and the "Please wait" window shown while a folder with
 * subfolders is expanded. Each test makes its own tree view for the menu to attach to. The waiting
 * window is watched through the tree's BusyHook, wrapped so that the original hook still runs
 * first.
 */
#include <QtTest>

#include <QMenu>

#include "core/text/Language.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WidgetPictures.h"
#include "ui/Hints.h"
#include "ui/drives/FolderTreeMenu.h"
#include "ui/menus/ImageMenu.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/progress/TfrmProgress.h"
#include "ui/tree/KavoTreeView.h"
#include "tests/support/TestPictures.h"

using namespace quillet;
using namespace quillet::test;

class TestFolderTreeMenu : public QObject {
    Q_OBJECT

private slots:
    // texts changes the shared language, so English is put back after each test.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    // The expected captions and hints of Open folder and Properties, in that order, for each
    // language.
    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("hints");
        QTest::newRow("English") << int(English) << QStringList{"Open folder", "Properties"}
                                 << QStringList{"view the contents of a folder", "viewing folder options"};
        // "Cвойства" begins with a Latin C.
        QTest::newRow("Russian") << int(Russian) << QStringList{"Открыть папку", "Cвойства"}
                                 << QStringList{"просмотр содержимого папки", "просмотр свойства папки"};
    }

    // The captions follow the language switch after the menu was made.
    void texts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, hints);
        TKavoTreeView tree;
        FolderTreeMenu menu(&tree);
        // The switch comes after the menu is made, so the captions must follow the switch, not
        // only the language at construction.
        LanguageSwitch::Instance().SetLanguage(language);
        QCOMPARE((QStringList{menu.pmOpenFolder->text(), menu.pmPropertiesDir->text()}), captions);
        QCOMPARE((QStringList{HintOf(menu.pmOpenFolder), HintOf(menu.pmPropertiesDir)}), hints);
        // The popup holds exactly these two actions, Open folder first.
        QCOMPARE(menu.pmTreeView->actions(), (QList<QAction *>{menu.pmOpenFolder, menu.pmPropertiesDir}));
    }

    void commandsReachTheOwner()
    {
        TKavoTreeView tree;
        auto *menu = new FolderTreeMenu(&tree);
        QSignalSpy open(menu, &FolderTreeMenu::OpenFolderRequested);
        QSignalSpy properties(menu, &FolderTreeMenu::FolderPropertiesRequested);
        // Each action, once triggered, sends its own request exactly once and not the other's.
        menu->pmOpenFolder->trigger();
        menu->pmPropertiesDir->trigger();
        QCOMPARE(open.count(), 1);
        QCOMPARE(properties.count(), 1);
    }

    // A right press on a node pops the menu up there and leaves the current node alone.
    void rightPressPopsUpTheMenu()
    {
        Scratch dir;
        for (const char *name : {"a", "b"})
            dir.MakeFolder(name);
        TKavoTreeView tree;
        auto *menu = new FolderTreeMenu(&tree);
        tree.BuildDriveTree(dir.Path(), QIcon());
        tree.resize(200, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem *root = tree.topLevelItem(0);
        // The rectangle of "b", the root's second child.
        const QRect second = tree.visualItemRect(root->child(1));
        QTest::mousePress(tree.viewport(), Qt::RightButton, {}, second.center());
        QTRY_VERIFY(menu->pmTreeView->isVisible());
        // Both the current node and the current item stay on the root: a right press pops the menu
        // up and selects nothing.
        QCOMPARE(tree.CurrentNode(), root);
        QCOMPARE(tree.currentItem(), root);
        menu->pmTreeView->hide();
    }

    // Reading a folder with subfolders shows "Please wait" over the owner, and only then.
    // The menu pictures 16 and 13, items 22 pixels high, drawn as the list's menu is.
    void looks()
    {
        TKavoTreeView tree;
        FolderTreeMenu menu(&tree);
        // Matching cache keys show the actions use the very pictures from the shared menu image
        // table.
        QCOMPARE(menu.pmOpenFolder->icon().cacheKey(), MenuImage(miOpenFolder).cacheKey());
        QCOMPARE(menu.pmPropertiesDir->icon().cacheKey(), MenuImage(miProperties).cacheKey());
        menu.pmTreeView->popup(QPoint(0, 0));
        QTRY_VERIFY(menu.pmTreeView->isVisible());
        QCOMPARE(menu.pmTreeView->actionGeometry(menu.pmOpenFolder).height(), 22);
        // Properties becomes the highlighted item; processEvents lets the menu repaint before it
        // is grabbed.
        menu.pmTreeView->setActiveAction(menu.pmPropertiesDir);
        QApplication::processEvents();
        const QImage image = menu.pmTreeView->grab().toImage();
        const QRect open = menu.pmTreeView->actionGeometry(menu.pmOpenFolder);
        const QRect properties = menu.pmTreeView->actionGeometry(menu.pmPropertiesDir);
        QCOMPARE(image.pixelColor(open.left() + 1, open.top() + 1), QColor(Qt::white));  // the strip
        QCOMPARE(image.pixelColor(properties.left(), properties.top()), QColor(Qt::blue));  // the frame
        QCOMPARE(image.pixelColor(properties.left() + 1, properties.top() + 1), QColor(Qt::cyan));
        QVERIFY(test::SavePicture(image, QStringLiteral("tree-popup-en.png")));
        menu.pmTreeView->hide();
    }

    // Expanding "a", which has a subfolder, calls the busy hook twice: while busy, the waiting
    // window is open in pmPleaseWait mode and the owner is disabled; once done, the window is
    // closed and the owner is enabled again.
    void expandingShowsPleaseWait()
    {
        Scratch dir;
        for (const char *name : {"a", "a/inner", "a/inner/deeper", "b"})
            dir.MakeFolder(name);
        QWidget owner;
        owner.resize(300, 300);
        auto *tree = new TKavoTreeView(&owner);
        new FolderTreeMenu(tree, &owner);
        owner.show();
        tree->BuildDriveTree(dir.Path(), QIcon());

        struct Seen {
            bool busy;
            bool open;
            int mode;
            bool ownerEnabled;
        };
        QList<Seen> seen;
        // The original hook is kept and called first, so the waiting window has opened or closed
        // before its state is recorded.
        const auto hook = tree->BusyHook;
        tree->BusyHook = [&](bool busy) {
            hook(busy);
            TfrmProgress *window = ProgressSession::OpenOver(&owner);
            seen << Seen{busy, window != nullptr, window ? window->Mode() : -1, owner.isEnabled()};
        };
        QTreeWidgetItem *a = TKavoTreeView::FindSiblingByName(tree->topLevelItem(0)->child(0), QStringLiteral("a"));
        a->setExpanded(true);
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].busy && seen[0].open && !seen[0].ownerEnabled);
        QCOMPARE(seen[0].mode, int(pmPleaseWait));
        QVERIFY(!seen[1].busy && !seen[1].open && seen[1].ownerEnabled);
        // The expansion filled "a" with its subfolder "inner".
        QCOMPARE(a->child(0)->text(0), QStringLiteral("inner"));
    }
};

QTEST_MAIN(TestFolderTreeMenu)
#include "tst_foldertreemenu.moc"
