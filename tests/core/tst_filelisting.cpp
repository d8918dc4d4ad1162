#include <QtTest>

#include <algorithm>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileListing.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

std::vector<std::string> Names(const FileList &list, const std::string &prefix)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i)
        names.push_back(list.Path(i).substr(prefix.size()));
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

class TestFileListing : public QObject {
    Q_OBJECT

private slots:
    void listsByMaskIgnoringCase();
    void keepsTheFileSystemOrder();
    void hiddenNamesAndOtherEntries();
    void recursion();
    void recursionNeverFollowsLinksToFolders();
    void missingOrUnreadableFolder();
    void storesSizeOrDosTime();
    void subfoldersSortedWithFlags();
    void subfoldersIgnoreCaseInEveryLocale_data();
    void subfoldersIgnoreCaseInEveryLocale();
    void splitNameExt_data();
    void splitNameExt();
    void canWriteFile();
};

void TestFileListing::listsByMaskIgnoringCase()
{
    Scratch dir;
    dir.Write("a.JPG", "1");
    dir.Write("b.jpg", "22");
    dir.Write("c.txt", "333");
    dir.Write("d.jpeg", "4444");
    FileList list;
    ListFilesCounters counters;
    QCOMPARE(ListFiles(dir.Path(), list, "JPG;", false, true, 0, counters), std::uint64_t(3));
    QCOMPARE(Sorted(Names(list, dir.Path())), (std::vector<std::string>{"a.JPG", "b.jpg"}));
    QCOMPARE(counters.FilesSeen, std::uint64_t(4));
    QCOMPARE(counters.FoldersVisited, std::uint64_t(1));
    QCOMPARE(counters.TotalSize, std::uint64_t(3));

    // Masks in any case, with or without the last ";"; the folder without its "/".
    std::string folder = dir.Path();
    folder.pop_back();
    ListFiles(folder, list, "jpeg;Txt", false, true, 0, counters);
    QCOMPARE(Sorted(Names(list, dir.Path())), (std::vector<std::string>{"c.txt", "d.jpeg"}));
    QCOMPARE(list.Path(0).substr(0, dir.Path().size()), dir.Path());
}

void TestFileListing::keepsTheFileSystemOrder()
{
    Scratch dir;
    for (int i = 0; i < 50; ++i)
        dir.Write("f" + std::to_string((i * 37) % 50) + ".png", "x");
    FileList list;
    ListFilesCounters counters;
    ListFiles(dir.Path(), list, "PNG;", false, true, 0, counters);
    std::vector<std::string> expected;
    for (const QString &name : QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files, QDir::Unsorted))
        expected.push_back(name.toStdString());
    QCOMPARE(Names(list, dir.Path()), expected);
}

void TestFileListing::hiddenNamesAndOtherEntries()
{
    Scratch dir;
    dir.Write("x.png", "x");
    dir.Write(".hidden.png", "x");  // leading dot: neither listed nor counted
    dir.Write(".png", "x");
    dir.MakeFolder("sub.png");      // a folder is not a file
    QCOMPARE(::mkfifo(dir.Path("pipe.png").c_str(), 0644), 0);
    QCOMPARE(::symlink("x.png", dir.Path("link.png").c_str()), 0);
    QCOMPARE(::symlink("gone.png", dir.Path("dangling.png").c_str()), 0);
    QCOMPARE(::symlink("sub.png", dir.Path("tofolder.png").c_str()), 0);
    FileList list;
    ListFilesCounters counters;
    ListFiles(dir.Path(), list, "PNG;", false, true, 0, counters);
    QCOMPARE(Sorted(Names(list, dir.Path())), (std::vector<std::string>{"link.png", "x.png"}));
    QCOMPARE(counters.FilesSeen, std::uint64_t(4));  // x, pipe, link, dangling

    // Excluding read-only files drops what the user cannot write (the link's target).
    ::chmod(dir.Path("x.png").c_str(), 0444);
    {
        AsUnprivilegedUser user;
        ListFiles(dir.Path(), list, "PNG;", false, true, faReadOnly, counters);
        QCOMPARE(list.size(), size_t(0));
        QCOMPARE(counters.FilesSeen, std::uint64_t(4));
    }
    ListFiles(dir.Path(), list, "PNG;", false, true, faSysFile, counters);
    QCOMPARE(list.size(), size_t(2));
}

void TestFileListing::recursion()
{
    Scratch dir;
    dir.Write("top.gif", "1");
    dir.MakeFolder("a");
    dir.Write("a/inner.gif", "1");
    dir.MakeFolder("a/b");
    dir.Write("a/b/deep.GIF", "1");
    dir.MakeFolder(".secret");
    dir.Write(".secret/no.gif", "1");
    FileList list;
    ListFilesCounters counters;
    ListFiles(dir.Path(), list, "GIF;", false, true, 0, counters);
    QCOMPARE(Names(list, dir.Path()), (std::vector<std::string>{"top.gif"}));
    QCOMPARE(counters.FoldersVisited, std::uint64_t(1));

    ListFiles(dir.Path(), list, "GIF;", true, true, 0, counters);
    QCOMPARE(Sorted(Names(list, dir.Path())), (std::vector<std::string>{"a/b/deep.GIF", "a/inner.gif", "top.gif"}));
    QCOMPARE(counters.FoldersVisited, std::uint64_t(3));
    QCOMPARE(counters.FilesSeen, std::uint64_t(3));
    // Depth first: a folder's files come right after it, before a/ ends.
    auto names = Names(list, dir.Path());
    auto inner = std::find(names.begin(), names.end(), "a/inner.gif") - names.begin();
    auto deep = std::find(names.begin(), names.end(), "a/b/deep.GIF") - names.begin();
    QVERIFY(std::abs(inner - deep) == 1);
}

void TestFileListing::recursionNeverFollowsLinksToFolders()
{
    Scratch dir;
    dir.MakeFolder("a");
    dir.Write("a/one.png", "1");
    QCOMPARE(::symlink("..", dir.Path("a/up").c_str()), 0);   // a loop
    QCOMPARE(::symlink("/proc", dir.Path("a/proc").c_str()), 0);
    FileList list;
    ListFilesCounters counters;
    ListFiles(dir.Path(), list, "PNG;", true, true, 0, counters);
    QCOMPARE(Names(list, dir.Path()), (std::vector<std::string>{"a/one.png"}));
    QCOMPARE(counters.FoldersVisited, std::uint64_t(2));
    QCOMPARE(counters.FilesSeen, std::uint64_t(1));  // links to folders are folders

    // Walking the root does not descend into /proc or /sys.
    QVERIFY(IsPseudoFileSystemType(0x9fa0));
    QVERIFY(!IsPseudoFileSystemType(0xEF53));  // ext4
}

void TestFileListing::missingOrUnreadableFolder()
{
    Scratch dir;
    FileList list{{"/stale/"}, {{"stale", 0, 1}}};
    ListFilesCounters counters;
    QCOMPARE(ListFiles(dir.Path("missing"), list, "PNG;", true, true, 0, counters), std::uint64_t(0));
    QVERIFY(list.empty());
    QCOMPARE(counters.FoldersVisited, std::uint64_t(1));

    dir.MakeFolder("closed");
    dir.Write("closed/x.png", "x");
    dir.Write("open.png", "x");
    ::chmod(dir.Path("closed").c_str(), 0);
    AsUnprivilegedUser user;
    ListFiles(dir.Path(), list, "PNG;", true, true, 0, counters);
    QCOMPARE(Names(list, dir.Path()), (std::vector<std::string>{"open.png"}));
    QCOMPARE(counters.FoldersVisited, std::uint64_t(2));
}

void TestFileListing::storesSizeOrDosTime()
{
    Scratch dir;
    std::string path = dir.Write("x.bmp", QByteArray(1000, 'x'));
    // 2016-01-16 13:45:30 local time
    std::tm when{};
    when.tm_year = 116;
    when.tm_mon = 0;
    when.tm_mday = 16;
    when.tm_hour = 13;
    when.tm_min = 45;
    when.tm_sec = 30;
    when.tm_isdst = -1;
    std::time_t t = std::mktime(&when);
    timespec times[2] = {{t, 0}, {t, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    FileList list;
    ListFilesCounters counters;
    ListFiles(dir.Path(), list, "BMP;", false, true, 0, counters);
    QCOMPARE(list.at(0).Value, std::uint64_t(1000));
    ListFiles(dir.Path(), list, "BMP;", false, false, 0, counters);
    const std::uint32_t date = (36u << 9) | (1u << 5) | 16u, time = (13u << 11) | (45u << 5) | 15u;
    QCOMPARE(list.at(0).Value, std::uint64_t(date << 16 | time));
    QCOMPARE(counters.TotalSize, std::uint64_t(1000));
}

void TestFileListing::subfoldersSortedWithFlags()
{
    Scratch dir;
    for (const char *name : {"beta", "Alpha", "gamma", ".dot", "Alpha/inner", "gamma/.hidden"})
        dir.MakeFolder(name);
    dir.Write("file", "x");
    QCOMPARE(::symlink("beta", dir.Path("link").c_str()), 0);
    QCOMPARE(::symlink("file", dir.Path("filelink").c_str()), 0);
    SubfolderList list;
    ListSubfolders(dir.Path(), list, 0, true);
    std::vector<std::pair<std::string, bool>> got;
    for (const Subfolder &sub : list)
        got.emplace_back(sub.Name, sub.HasSubfolders);
    QCOMPARE(got, (std::vector<std::pair<std::string, bool>>{
                      {"Alpha", true}, {"beta", false}, {"gamma", false}, {"link", false}}));
    QVERIFY(HasSubfolders(dir.Path(), 0));
    QVERIFY(!HasSubfolders(dir.Path("beta"), 0));
    QVERIFY(!HasSubfolders(dir.Path("missing"), 0));

    ListSubfolders(dir.Path(), list, 0, false);
    QVERIFY(std::none_of(list.begin(), list.end(), [](const Subfolder &s) { return s.HasSubfolders; }));
    ListSubfolders(dir.Path("missing"), list, 0, true);
    QVERIFY(list.empty());
}

// Case is ignored in every locale, the C locale (whose collation orders by code point,
// capitals first) included; names equal but for case keep their listing order.
void TestFileListing::subfoldersIgnoreCaseInEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
}
void TestFileListing::subfoldersIgnoreCaseInEveryLocale()
{
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    Scratch dir;
    for (const char *name : {"gamma", "Beta", "alpha", "Zeta", "delta"})
        dir.MakeFolder(name);
    SubfolderList list;
    ListSubfolders(dir.Path(), list, 0, false);
    QLocale::setDefault(before);
    QStringList got;
    for (const Subfolder &sub : list)
        got << QString::fromStdString(sub.Name);
    QCOMPARE(got, (QStringList{"alpha", "Beta", "delta", "gamma", "Zeta"}));
}

void TestFileListing::splitNameExt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("keepDot");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::newRow("two dots") << "/pics/photo.small.jpg" << false << "photo.small" << "jpg";
    QTest::newRow("keep dot") << "/pics/photo.small.jpg" << true << "photo.small" << ".jpg";
    QTest::newRow("no extension") << "/pics/README" << false << "README" << "";
    QTest::newRow("dot in folder") << "/pi.cs/README" << true << "README" << "";
    QTest::newRow("bare name") << "a.png" << false << "a" << "png";
    QTest::newRow("dot name") << "/x/.png" << true << "" << ".png";
}

void TestFileListing::splitNameExt()
{
    QFETCH(QString, path);
    QFETCH(bool, keepDot);
    tNameExt result;
    SplitNameExt(path.toStdString(), keepDot, result);
    QTEST(QString::fromStdString(result.Name), "name");
    QTEST(QString::fromStdString(result.Ext), "ext");
}

void TestFileListing::canWriteFile()
{
    Scratch dir;
    QVERIFY(CanWriteFile(dir.Path("new.txt")));
    std::string path = dir.Write("ro.txt", "x");
    QVERIFY(CanWriteFile(path));
    ::chmod(path.c_str(), 0444);
    AsUnprivilegedUser user;
    QVERIFY(!CanWriteFile(path));
    QCOMPARE(SpecialFolder(5, true), std::string("/"));
    QVERIFY(SpecialFolder(2, true).ends_with("/"));
}

QTEST_GUILESS_MAIN(TestFileListing)
#include "tst_filelisting.moc"
