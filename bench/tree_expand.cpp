// Expanding a folder of 20,000 subfolders in the folder tree, with the waiting window
// around it: the time the event loop stands still, as a ratio against listing the same
// subfolders alone (what any tree must do), measured in the same run, plus the collapse.
// The waiting window's opening animation lets timers and paints run, so it is no stall.
#include <cstdio>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include "core/FileListing.h"
#include "ui/drives/FolderTreeMenu.h"
#include "ui/tree/KavoTreeView.h"

namespace {

constexpr int Subfolders = 20000;
constexpr int Runs = 3;

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir scratch;
    const std::string top = scratch.path().toStdString() + "/big";
    ::mkdir(top.c_str(), 0755);
    for (int i = 0; i < Subfolders; ++i) {
        const std::string folder = top + "/folder " + std::to_string(i);
        ::mkdir(folder.c_str(), 0755);
        if (i % 10 == 0)
            ::mkdir((folder + "/inner").c_str(), 0755);
    }

    qint64 listing = -1;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        quillet::SubfolderList list;
        quillet::ListSubfolders(top + "/", list, true);
        const qint64 ns = clock.nsecsElapsed();
        if (listing < 0 || ns < listing)
            listing = ns;
    }

    QWidget window;
    window.resize(320, 600);
    auto *tree = new quillet::TKavoTreeView(&window);
    tree->resize(320, 600);
    new quillet::FolderTreeMenu(tree, &window);
    window.show();
    tree->BuildDriveTree(scratch.path().toStdString() + "/", QIcon());
    QTreeWidgetItem *big = tree->topLevelItem(0)->child(0);

    qint64 stall = -1;
    qint64 collapse = -1;
    int children = 0;
    for (int run = 0; run < Runs; ++run) {
        // A 5 ms ticker: the longest gap between its ticks is how long the window froze.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.start();
        });
        ticker.start(5);
        QEventLoop loop;
        QTimer::singleShot(50, [&] { big->setExpanded(true); });
        QTimer::singleShot(50, [&] { tree->scrollToItem(big->child(Subfolders - 1)); });
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        sinceTick.start();
        loop.exec();
        children = big->childCount();
        if (stall < 0 || longestGap < stall)
            stall = longestGap;

        QElapsedTimer clock;
        clock.start();
        big->setExpanded(false);
        const qint64 ns = clock.nsecsElapsed();
        if (collapse < 0 || ns < collapse)
            collapse = ns;
    }

    std::printf("expanding a folder of %d subfolders (%d nodes made), best of %d runs\n", Subfolders, children, Runs);
    std::printf("  listing the subfolders alone       %8.1f ms\n", listing / 1e6);
    std::printf("  longest stall of the event loop    %8.1f ms\n", stall / 1e6);
    std::printf("  collapsing                         %8.1f ms\n", collapse / 1e6);
    std::printf("longest stall / listing alone        %8.2f\n", double(stall) / listing);
    return 0;
}
