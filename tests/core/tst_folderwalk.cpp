// The folder walk's rules, seen from what it marks for opening: masks, order, hidden
// names and other entries, recursion, links to folders, folders that cannot be read.
#include <QtTest>

#include <algorithm>
#include <numeric>

#include <sys/stat.h>
#include <unistd.h>

#include "core/FolderWalk.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WalkRecord.h"

using namespace quillet;
using namespace quillet::test;

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

class TestFolderWalk : public QObject {
    Q_OBJECT

private slots:
    void matchesMasksIgnoringCase();
    void keepsTheFileSystemOrder();
    void hiddenNamesAndOtherEntries();
    void recursion();
    void recursionNeverFollowsLinksToFolders();
    void missingOrUnreadableFolder();
};

void TestFolderWalk::matchesMasksIgnoringCase()
{
    Scratch dir;
    dir.Write("a.JPG", "1");
    dir.Write("b.jpg", "22");
    dir.Write("c.txt", "333");
    dir.Write("d.jpeg", "4444");
    WalkRecord walk = RecordWalk(dir.Path(), "JPG;", false);
    QCOMPARE(Sorted(walk.Relative()), (std::vector<std::string>{"a.JPG", "b.jpg"}));
    QCOMPARE(walk.Entries, std::uint64_t(4));
    QCOMPARE(walk.Folders, std::uint64_t(1));
    // The marked files are the ones named: their folder is open to the visitor.
    QCOMPARE(std::accumulate(walk.Sizes.begin(), walk.Sizes.end(), std::int64_t(0)), std::int64_t(3));

    // Masks in any case, with or without the last ";"; the folder without its "/".
    std::string folder = dir.Path();
    folder.pop_back();
    walk = RecordWalk(folder, "jpeg;Txt", false);
    QCOMPARE(Sorted(walk.Relative()), (std::vector<std::string>{"c.txt", "d.jpeg"}));
    QCOMPARE(walk.Files[0].substr(0, dir.Path().size()), dir.Path());
    QCOMPARE(std::accumulate(walk.Sizes.begin(), walk.Sizes.end(), std::int64_t(0)), std::int64_t(7));
}

void TestFolderWalk::keepsTheFileSystemOrder()
{
    Scratch dir;
    for (int i = 0; i < 50; ++i)
        dir.Write("f" + std::to_string((i * 37) % 50) + ".png", "x");
    std::vector<std::string> expected;
    for (const QString &name : QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files, QDir::Unsorted))
        expected.push_back(name.toStdString());
    QCOMPARE(RecordWalk(dir.Path(), "PNG;", false).Relative(), expected);
}

void TestFolderWalk::hiddenNamesAndOtherEntries()
{
    Scratch dir;
    dir.Write("x.png", "x");
    dir.Write(".hidden.png", "x");  // leading dot: neither marked nor counted
    dir.Write(".png", "x");
    dir.MakeFolder("sub.png");      // a folder is not a file
    QCOMPARE(::mkfifo(dir.Path("pipe.png").c_str(), 0644), 0);
    QCOMPARE(::symlink("x.png", dir.Path("link.png").c_str()), 0);
    QCOMPARE(::symlink("gone.png", dir.Path("dangling.png").c_str()), 0);
    QCOMPARE(::symlink("sub.png", dir.Path("tofolder.png").c_str()), 0);
    const WalkRecord walk = RecordWalk(dir.Path(), "PNG;", false);
    // The FIFO and the dangling link are counted, never marked for opening.
    QCOMPARE(Sorted(walk.Relative()), (std::vector<std::string>{"link.png", "x.png"}));
    QCOMPARE(walk.Entries, std::uint64_t(4));  // x, pipe, link, dangling
}

void TestFolderWalk::recursion()
{
    Scratch dir;
    dir.Write("top.gif", "1");
    dir.MakeFolder("a");
    dir.Write("a/inner.gif", "1");
    dir.MakeFolder("a/b");
    dir.Write("a/b/deep.GIF", "1");
    dir.MakeFolder(".secret");
    dir.Write(".secret/no.gif", "1");
    WalkRecord walk = RecordWalk(dir.Path(), "GIF;", false);
    QCOMPARE(walk.Relative(), (std::vector<std::string>{"top.gif"}));
    QCOMPARE(walk.Folders, std::uint64_t(1));

    walk = RecordWalk(dir.Path(), "GIF;", true);
    const std::vector<std::string> names = walk.Relative();
    QCOMPARE(Sorted(names), (std::vector<std::string>{"a/b/deep.GIF", "a/inner.gif", "top.gif"}));
    QCOMPARE(walk.Folders, std::uint64_t(3));
    QCOMPARE(walk.Entries, std::uint64_t(3));
    // Depth first: a folder's files come right after it, before a/ ends.
    auto inner = std::find(names.begin(), names.end(), "a/inner.gif") - names.begin();
    auto deep = std::find(names.begin(), names.end(), "a/b/deep.GIF") - names.begin();
    QVERIFY(std::abs(inner - deep) == 1);
}

void TestFolderWalk::recursionNeverFollowsLinksToFolders()
{
    Scratch dir;
    dir.MakeFolder("a");
    dir.Write("a/one.png", "1");
    QCOMPARE(::symlink("..", dir.Path("a/up").c_str()), 0);   // a loop
    QCOMPARE(::symlink("/proc", dir.Path("a/proc").c_str()), 0);
    const WalkRecord walk = RecordWalk(dir.Path(), "PNG;", true);
    QCOMPARE(walk.Relative(), (std::vector<std::string>{"a/one.png"}));
    QCOMPARE(walk.Folders, std::uint64_t(2));
    QCOMPARE(walk.Entries, std::uint64_t(1));  // links to folders are folders

    // Walking the root does not descend into /proc or /sys.
    QVERIFY(IsPseudoFileSystemType(0x9fa0));
    QVERIFY(IsPseudoFileSystemType(0x62656572));
    QVERIFY(!IsPseudoFileSystemType(0xEF53));  // ext4
}

void TestFolderWalk::missingOrUnreadableFolder()
{
    Scratch dir;
    WalkRecord walk = RecordWalk(dir.Path("missing"), "PNG;", true);
    QVERIFY(walk.Files.empty());
    QCOMPARE(walk.Folders, std::uint64_t(1));

    dir.MakeFolder("closed");
    dir.Write("closed/x.png", "x");
    dir.Write("open.png", "x");
    ::chmod(dir.Path("closed").c_str(), 0);
    AsUnprivilegedUser user;
    walk = RecordWalk(dir.Path(), "PNG;", true);
    QCOMPARE(walk.Relative(), (std::vector<std::string>{"open.png"}));
    QCOMPARE(walk.Folders, std::uint64_t(2));
}

QTEST_GUILESS_MAIN(TestFolderWalk)
#include "tst_folderwalk.moc"
