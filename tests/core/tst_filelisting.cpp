/*
 * Checks the subfolder listing, the split of a path into name and extension, and the write check,
 * all against real entries built in a Scratch folder. ListSubfolders fills a SubfolderList that
 * the tests reuse across calls, so each call is also checked for replacing what an earlier call
 * left. HasSubfolders is checked on its own. The locale test changes the process-wide default
 * QLocale and puts it back before comparing. Tests that depend on file modes run inside an
 * AsUnprivilegedUser scope.
 */
#include <QtTest>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileListing.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

class TestFileListing : public QObject {
    Q_OBJECT

private slots:
    void subfoldersSortedWithFlags();
    void subfoldersIgnoreCaseInEveryLocale_data();
    void subfoldersIgnoreCaseInEveryLocale();
    void splitNameExt_data();
    void splitNameExt();
    void canWriteFile();
};

void TestFileListing::subfoldersSortedWithFlags()
{
    Scratch dir;
    // The hidden names .dot and gamma/.hidden neither appear in the list nor make their parent
    // count as having subfolders, which is why gamma reports false.
    for (const char *name : {"beta", "Alpha", "gamma", ".dot", "Alpha/inner", "gamma/.hidden"})
        dir.MakeFolder(name);
    dir.Write("file", "x");
    // The link to a folder is listed like a folder. The link to a plain file is left out, like the
    // file itself.
    QCOMPARE(::symlink("beta", dir.Path("link").c_str()), 0);
    QCOMPARE(::symlink("file", dir.Path("filelink").c_str()), 0);
    SubfolderList list;
    ListSubfolders(dir.Path(), list, true);
    std::vector<std::pair<std::string, bool>> got;
    for (const Subfolder &sub : list)
        got.emplace_back(sub.Name, sub.HasSubfolders);
    // Four of the eight entries made above are listed, and only Alpha has a visible subfolder.
    QCOMPARE(got, (std::vector<std::pair<std::string, bool>>{
                      {"Alpha", true}, {"beta", false}, {"gamma", false}, {"link", false}}));
    QVERIFY(HasSubfolders(dir.Path()));
    QVERIFY(!HasSubfolders(dir.Path("beta")));
    QVERIFY(!HasSubfolders(dir.Path("missing")));

    // With the flag off the flags are not filled in, so every entry reports false, Alpha included.
    ListSubfolders(dir.Path(), list, false);
    QVERIFY(std::none_of(list.begin(), list.end(), [](const Subfolder &s) { return s.HasSubfolders; }));
    // The list still holds the previous entries here, so an empty result for a missing folder
    // shows that the list is cleared rather than appended to.
    ListSubfolders(dir.Path("missing"), list, true);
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
    // The default is captured and restored before the comparison, so a failing row cannot leave
    // its locale in place for the rows that follow.
    const QLocale before;
    QLocale::setDefault(locale);
    Scratch dir;
    for (const char *name : {"gamma", "Beta", "alpha", "Zeta", "delta"})
        dir.MakeFolder(name);
    SubfolderList list;
    ListSubfolders(dir.Path(), list, false);
    QLocale::setDefault(before);
    QStringList got;
    for (const Subfolder &sub : list)
        got << QString::fromStdString(sub.Name);
    // Under code-point order Beta and Zeta would come first. Here they sit where their lowercase
    // letters put them.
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
    // A name that is only a dot and an extension gives an empty name and ".png" as the extension,
    // not a hidden file with no extension.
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
    // A file that does not exist yet still counts as writable when its folder is.
    QVERIFY(CanWriteFile(dir.Path("new.txt")));
    std::string path = dir.Write("ro.txt", "x");
    QVERIFY(CanWriteFile(path));
    ::chmod(path.c_str(), 0444);
    // Mode bits alone do not stop a privileged process from writing, so the read-only check runs
    // as an unprivileged user, whose scope lasts until the function ends.
    AsUnprivilegedUser user;
    QVERIFY(!CanWriteFile(path));
}

QTEST_GUILESS_MAIN(TestFileListing)
#include "tst_filelisting.moc"
