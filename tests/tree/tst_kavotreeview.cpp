/*
 * Exercises the folder tree widget against real folders made in a scratch folder. The root's first
 * level is read at build time, and deeper levels only when a node opens. Each unread node carries
 * one placeholder child, which is swapped for its subfolders before the node shows open;
 * collapsing puts the placeholder back. Other tests cover a shared loading flag that blocks
 * expansion, a deleted current node, sibling search and sorting, and the right-button menu
 * request. OpenPath opens a path level by level on background reads and is cancelled by a newer
 * request or a user expansion.
 */
#include <QtTest>

#include <QApplication>
#include <QSignalSpy>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestFiles.h"
#include "ui/tree/KavoTreeView.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Texts of the node's direct children, in the order the tree holds them.
QStringList ChildTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// The first direct child whose text matches exactly, or nullptr.
QTreeWidgetItem *Child(QTreeWidgetItem *node, const QString &text)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == text)
            return node->child(i);
    }
    return nullptr;
}

// A tree that reads on its job, built for dir and standing.
bool BuildInBackground(TKavoTreeView &tree, const std::string &root)
{
    // Background reading must be on before the build starts.
    tree.SetReadInBackground(true);
    // The spy exists before the build starts, so a quickly sent signal is not missed.
    QSignalSpy built(&tree, &TKavoTreeView::DriveTreeBuilt);
    tree.BuildDriveTreeInBackground(root, QIcon());
    // Success needs both the signal within ten seconds and no read still running.
    return built.wait(10000) && !tree.Reading();
}

}  // namespace

class TestKavoTreeView : public QObject {
    Q_OBJECT

private slots:
    void buildsTheFirstLevelLazily()
    {
        Scratch dir;
        // Parents come before their children in the list because MakeFolder makes one level at a
        // time.
        for (const char *name : {"beta", "Alpha", "Alpha/inner", "Alpha/inner/deeper", ".hidden", "gamma"})
            dir.MakeFolder(name);
        // A relative link to a folder.
        QCOMPARE(::symlink("gamma", dir.Path("link").c_str()), 0);
        TKavoTreeView tree;
        QSignalSpy selection(&tree, &QTreeWidget::itemSelectionChanged);
        tree.BuildDriveTree(dir.Path(), QIcon());

        QTreeWidgetItem *root = tree.topLevelItem(0);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(TKavoTreeView::NodeData(root).NodeKind, FolderNodeData::DriveRoot);
        QVERIFY(root->isExpanded());
        // The dot-named folder is left out, while the link is listed beside the real folders.
        QCOMPARE(ChildTexts(root), (QStringList{"Alpha", "beta", "gamma", "link"}));
        QCOMPARE(tree.currentItem(), root);
        QCOMPARE(tree.CurrentNode(), root);
        // Making the root current changes the selection at least once.
        QVERIFY(selection.count() >= 1);

        QTreeWidgetItem *alpha = Child(root, "Alpha");
        QVERIFY(TKavoTreeView::NodeData(alpha).HasSubfolders);
        QCOMPARE(alpha->childCount(), 1);
        // A folder with subfolders holds one placeholder until it is opened; one without, like
        // beta, holds none.
        QVERIFY(TKavoTreeView::IsPlaceholderNode(alpha->child(0)));
        QCOMPARE(Child(root, "beta")->childCount(), 0);

        int busy = 0;
        // BusyHook is called with true when a read starts, so counting only the true calls shows
        // one read per expansion.
        tree.BusyHook = [&](bool on) { busy += on ? 1 : 0; };
        alpha->setExpanded(true);
        // Without background reading, the subfolders are there as soon as setExpanded returns.
        QCOMPARE(ChildTexts(alpha), QStringList{"inner"});
        QCOMPARE(busy, 1);
        QTreeWidgetItem *inner = alpha->child(0);
        QVERIFY(TKavoTreeView::IsPlaceholderNode(inner->child(0)));
        QCOMPARE(TKavoTreeView::NodePath(inner, false), dir.Path("Alpha/inner"));
        // The flag adds a trailing slash; the root's path already ends in one, as Scratch::Path()
        // gives it.
        QCOMPARE(TKavoTreeView::NodePath(inner, true), dir.Path("Alpha/inner/"));
        QCOMPARE(TKavoTreeView::NodePath(root, true), dir.Path());
        QCOMPARE(tree.CurrentNode(), root);  // expanding does not change the current folder
    }

    // However the user opens a folder, its subfolders are there before it is open: the
    // placeholder is never laid out as an open node's child.
    void userOpensAFolderWithItsSubfoldersRead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("expand button") << "button";
        QTest::newRow("double click") << "double";
        QTest::newRow("Right") << "right";
        QTest::newRow("+") << "plus";
    }
    void userOpensAFolderWithItsSubfoldersRead()
    {
        QFETCH(QString, how);
        Scratch dir;
        for (const char *name : {"a", "a/one", "a/two", "b"})
            dir.MakeFolder(name);
        TKavoTreeView tree;
        // The tree is sized and shown so that clicks and keys reach real item rectangles.
        tree.resize(240, 200);
        tree.BuildDriveTree(dir.Path(), QIcon());
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem *a = Child(tree.topLevelItem(0), "a");
        QVERIFY(TKavoTreeView::IsPlaceholderNode(a->child(0)));
        tree.setCurrentItem(a);

        int placeholderGoneWhileOpen = 0, placeholderGoneWhileClosed = 0;
        // The placeholder pointer is kept so that removed rows can be matched against it.
        QTreeWidgetItem *placeholder = a->child(0);
        connect(tree.model(), &QAbstractItemModel::rowsAboutToBeRemoved, &tree,
                [&](const QModelIndex &parent, int first, int last) {
                    for (int row = first; row <= last; ++row) {
                        // Each row about to be removed is checked, and the counter chosen depends
                        // on whether a is already open at that moment.
                        if (tree.itemFromIndex(tree.model()->index(row, 0, parent)) == placeholder)
                            ++(a->isExpanded() ? placeholderGoneWhileOpen : placeholderGoneWhileClosed);
                    }
                });
        const QRect rect = tree.visualItemRect(a);
        // Half an indentation left of the item's rectangle is where the expand button sits.
        if (how == "button")
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(rect.left() - tree.indentation() / 2, rect.center().y()));
        else if (how == "double") {
            // A click, then the double click as the window system reports the second press.
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
            QMouseEvent twice(QEvent::MouseButtonDblClick, rect.center(), tree.viewport()->mapToGlobal(rect.center()),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tree.viewport(), &twice);
        }
        else
            QTest::keyClick(&tree, how == "right" ? Qt::Key_Right : Qt::Key_Plus);
        QVERIFY(a->isExpanded());
        QCOMPARE(ChildTexts(a), (QStringList{"one", "two"}));
        // The placeholder went while a was still closed, so a never showed open with it.
        QCOMPARE(placeholderGoneWhileClosed, 1);
        QCOMPARE(placeholderGoneWhileOpen, 0);
    }

    void collapseDropsChildrenAndReexpandShowsChanges()
    {
        Scratch dir;
        dir.MakeFolder("a");
        dir.MakeFolder("a/one");
        TKavoTreeView tree;
        tree.BuildDriveTree(dir.Path(), QIcon());
        QTreeWidgetItem *a = tree.topLevelItem(0)->child(0);
        a->setExpanded(true);
        QCOMPARE(ChildTexts(a), QStringList{"one"});
        a->setExpanded(false);
        // Collapsing drops the read children and puts one placeholder back.
        QCOMPARE(a->childCount(), 1);
        QVERIFY(TKavoTreeView::IsPlaceholderNode(a->child(0)));

        dir.MakeFolder("a/two");
        a->setExpanded(true);
        // Each expansion reads again, so a folder made in the meantime shows up.
        QCOMPARE(ChildTexts(a), (QStringList{"one", "two"}));

        // All subfolders gone: the node keeps what it has (its placeholder after a collapse).
        a->setExpanded(false);
        ::rmdir(dir.Path("a/one").c_str());
        ::rmdir(dir.Path("a/two").c_str());
        a->setExpanded(true);
        QCOMPARE(a->childCount(), 1);
        QVERIFY(TKavoTreeView::IsPlaceholderNode(a->child(0)));
    }

    void loadingBlocksExpansion()
    {
        Scratch dir;
        dir.MakeFolder("a");
        dir.MakeFolder("a/b");
        TKavoTreeView tree;
        bool loading = false;
        // The tree reads the flag through this pointer; while it is true, expansion does not read.
        tree.ShareLoadingFlag(&loading);
        tree.BuildDriveTree(dir.Path(), QIcon());
        QTreeWidgetItem *a = tree.topLevelItem(0)->child(0);
        loading = true;
        a->setExpanded(true);
        // Nothing was read, so the placeholder is still the only child.
        QVERIFY(TKavoTreeView::IsPlaceholderNode(a->child(0)));
    }

    void currentNodeGoesStaleSafely()
    {
        Scratch dir;
        dir.MakeFolder("a");
        TKavoTreeView tree;
        tree.BuildDriveTree(dir.Path(), QIcon());
        QTreeWidgetItem *a = tree.topLevelItem(0)->child(0);
        tree.SetCurrentNode(a);
        TKavoTreeView::SetNodeBold(a, true);
        QVERIFY(a->font(0).bold());
        tree.topLevelItem(0)->setExpanded(false);  // deletes a
        // CurrentNode reports nullptr instead of the deleted node.
        QCOMPARE(tree.CurrentNode(), nullptr);
        TKavoTreeView::SetNodeBold(nullptr, true);  // ignored
    }

    void findSiblingAndSorting()
    {
        TKavoTreeView tree;
        // Items are added directly, with no folders behind them.
        for (const char *name : {"zeta", "Beta", "alpha"})  // sorting is locale-aware; the test locale is C
            tree.addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
        tree.topLevelItem(2)->addChild(new QTreeWidgetItem(QStringList{"y"}));
        tree.topLevelItem(2)->addChild(new QTreeWidgetItem(QStringList{"x"}));
        // The name search ignores case and starts after the given node.
        QCOMPARE(TKavoTreeView::FindSiblingByName(tree.topLevelItem(0), "BETA"), tree.topLevelItem(1));
        QCOMPARE(TKavoTreeView::FindSiblingByName(tree.topLevelItem(1), "zeta"), nullptr);  // only onwards
        // Sorting by text in the C locale puts upper case first, giving Beta, alpha, zeta.
        // Children are sorted too, so y, x becomes x, y.
        tree.SetSortType(TKavoTreeView::SortType::Text);
        QCOMPARE(tree.topLevelItem(2)->text(0), QString("zeta"));
        QCOMPARE(tree.topLevelItem(1)->text(0), QString("alpha"));
        QCOMPARE(ChildTexts(tree.topLevelItem(1)), (QStringList{"x", "y"}));
    }

    void rightPressAsksForAMenuWithoutSelecting()
    {
        Scratch dir;
        dir.MakeFolder("a");
        dir.MakeFolder("b");
        TKavoTreeView tree;
        tree.resize(300, 300);
        tree.show();
        tree.BuildDriveTree(dir.Path(), QIcon());
        QSignalSpy menu(&tree, &TKavoTreeView::NodeMenuRequested);
        QTreeWidgetItem *b = tree.topLevelItem(0)->child(1);
        // A right press on b asks for b's menu but leaves the root current.
        QTest::mousePress(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(b).center());
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.at(0).at(0).value<QTreeWidgetItem *>(), b);
        QCOMPARE(tree.currentItem(), tree.topLevelItem(0));
        // A point below the last node hits no item, so no request is made.
        QTest::mousePress(tree.viewport(), Qt::RightButton, {}, QPoint(250, 280));  // no node there
        QCOMPARE(menu.count(), 1);
    }

    // The way to a folder opens level by level, each read on the job; a walk stops
    // where the folders end.
    void openPathReadsLevelByLevel_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("reached");  // the path of node texts below the root
        // Each row gives the folder to open and the node texts on the path where the walk should
        // end.
        QTest::newRow("deep") << "a/b/c/" << QStringList{"a", "b", "c"};
        QTest::newRow("last level without subfolders") << "a/b/c/d/" << QStringList{"a", "b", "c", "d"};
        // A missing level ends the walk at the last folder that exists.
        QTest::newRow("gone below b") << "a/b/gone/x/" << QStringList{"a", "b"};
        QTest::newRow("the root") << "" << QStringList{};
        // A path outside the root's folder leaves the walk at the root.
        QTest::newRow("another volume") << "/elsewhere/" << QStringList{};
    }
    void openPathReadsLevelByLevel()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, reached);
        Scratch dir;
        for (const char *name : {"a", "a/b", "a/b/c", "a/b/c/d", "a/b/sibling", "z"})
            dir.MakeFolder(name);
        TKavoTreeView tree;
        QVERIFY(BuildInBackground(tree, dir.Path()));
        // An absolute folder is used as given; any other is taken below the scratch folder.
        const std::string target = folder.startsWith('/') ? folder.toStdString() : dir.Path() + folder.toStdString();

        QTreeWidgetItem *got = nullptr;
        int calls = 0;
        tree.OpenPath(target, [&](QTreeWidgetItem *node) {
            got = node;
            ++calls;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QVERIFY(!tree.OpeningPath());
        QStringList path;
        // Rebuilds the texts from the reached node up to, but not including, the root.
        for (QTreeWidgetItem *node = got; node && node->parent(); node = node->parent())
            path.prepend(node->text(0));
        QCOMPARE(path, reached);
        // The root itself is reached only when no level below it was.
        QCOMPARE(got == tree.topLevelItem(0), reached.isEmpty());
        // The folders above the one reached stand open with their subfolders.
        for (QTreeWidgetItem *node = got ? got->parent() : nullptr; node; node = node->parent())
            QVERIFY(node->isExpanded());
        if (reached.size() >= 2)
            QCOMPARE(ChildTexts(Child(Child(tree.topLevelItem(0), "a"), "b")), (QStringList{"c", "sibling"}));
        // A short wait shows the end callback does not run a second time.
        QTest::qWait(20);
        QCOMPARE(calls, 1);
    }

    // A newer request ends the walk before it: its end never runs, and no reading of
    // it reaches the tree afterwards. A user's expansion does the same.
    void newerRequestCancelsTheWalk()
    {
        Scratch dir;
        for (const char *name : {"a", "a/b", "a/b/c", "z", "z/y", "z/y/x"})
            dir.MakeFolder(name);
        TKavoTreeView tree;
        QVERIFY(BuildInBackground(tree, dir.Path()));
        QTreeWidgetItem *root = tree.topLevelItem(0);

        int older = 0;
        QTreeWidgetItem *newer = nullptr;
        tree.OpenPath(dir.Path("a/b/c/"), [&](QTreeWidgetItem *) { ++older; });
        // The first walk is still reading when the second request is made.
        QVERIFY(tree.OpeningPath() && tree.Reading());
        tree.OpenPath(dir.Path("z/y/x/"), [&](QTreeWidgetItem *node) { newer = node; });
        QTRY_VERIFY_WITH_TIMEOUT(newer, 10000);
        QCOMPARE(newer->text(0), QStringLiteral("x"));
        QTest::qWait(50);
        // The cancelled walk never ran its end and never opened a.
        QCOMPARE(older, 0);
        QVERIFY(!Child(root, "a")->isExpanded());

        // z is closed again, so the new walk must open it once more.
        tree.collapseItem(Child(root, "z"));
        tree.OpenPath(dir.Path("z/y/x/"), [&](QTreeWidgetItem *) { ++older; });
        QVERIFY(tree.OpeningPath());
        tree.setCurrentItem(Child(root, "a"));
        // A user expansion of a cancels the walk at once, before the read it starts finishes.
        QTest::keyClick(&tree, Qt::Key_Right);
        QVERIFY(!tree.OpeningPath());
        QSignalSpy read(&tree, &TKavoTreeView::NodeRead);
        QVERIFY(read.wait(10000));
        // a's own read completes and opens it.
        QVERIFY(Child(root, "a")->isExpanded());
        QTest::qWait(50);
        QCOMPARE(older, 0);
        // z stays closed, since nothing of the cancelled walk reached the tree.
        QVERIFY(!Child(root, "z")->isExpanded());
    }

    void keepsNameBytes()
    {
        Scratch dir;
        // A name holding a byte that is not valid UTF-8 on its own.
        const std::string odd = "caf\xE9";
        dir.MakeFolder(odd);
        TKavoTreeView tree;
        tree.BuildDriveTree(dir.Path(), QIcon());
        // The node's path must give back the exact bytes the folder was made with.
        QCOMPARE(TKavoTreeView::NodePath(tree.topLevelItem(0)->child(0), true), dir.Path(odd + "/"));
    }
};

// The full application main is used because the tree is a widget and needs a QApplication.
QTEST_MAIN(TestKavoTreeView)
#include "tst_kavotreeview.moc"
