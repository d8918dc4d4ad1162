/*
 * Tests the copy engine. CopyNameCandidate builds the n-th name to try for a file. CopyFilesInto
 * copies a list of paths into a folder, taking free names when asked and never overwriting. It
 * returns a CopyOutcome with the paths copied, failures tagged with a stage and an errno value,
 * and whether it stopped. Its optional last argument pairs a stop query with a callback made per
 * finished file. The helpers read folders and files through POSIX calls, so names are compared as
 * raw bytes.
 */
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <set>

#include "core/fileops/CopyEngine.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

std::set<std::string> NamesIn(const std::string &folder)
{
    // A folder that cannot be opened yields an empty set.
    std::set<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Read by the bytes of the path, which QFile cannot do for every name.
QByteArray Contents(const std::string &path)
{
    // The marker text makes a missing file fail a content comparison visibly instead of matching
    // an empty expectation.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    // A single read of at most 64 KiB, enough for the small files these tests compare.
    QByteArray bytes(1 << 16, '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    // A failed read (got of -1) gives an empty array instead of a negative size.
    bytes.resize(got > 0 ? got : 0);
    return bytes;
}

}  // namespace

class TestCopyEngine : public QObject {
    Q_OBJECT

private slots:
    // Number 1 returns the name unchanged; higher numbers insert " (n)" before the last dot. A
    // name whose only dot is leading counts as having no extension: ".hidden" with 2 gives
    // ".hidden (2)".
    void candidateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first is the name") << "a.png" << 1 << "a.png";
        QTest::newRow("second") << "a.png" << 2 << "a (2).png";
        QTest::newRow("last dot") << "a.b.jpeg" << 3 << "a.b (3).jpeg";
        QTest::newRow("no extension") << "README" << 2 << "README (2)";
        QTest::newRow("leading dot only") << ".hidden" << 2 << ".hidden (2)";
    }
    void candidateNames()
    {
        QFETCH(QString, name);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(CopyNameCandidate(name.toStdString(), n)), expected);
    }

    void existingFileIsNeverOverwritten()
    {
        Scratch dir;
        dir.MakeFolder("src");
        dir.MakeFolder("dst");
        const std::vector<std::string> sources{dir.Write("src/a.png", "A"), dir.Write("src/b.gif", "B"),
                                               dir.Write("src/c.bmp", "C")};
        dir.Write("dst/b.gif", "old");
        // Both "b.gif" and "b (2).gif" are taken, so candidates 1 and 2 are skipped and B lands in
        // "b (3).gif".
        dir.Write("dst/b (2).gif", "older");
        ::chmod(sources[0].c_str(), 0640);

        int done = 0;
        // An empty stop query, and a callback counting each finished file; three sources give
        // three calls.
        const CopyOutcome outcome = CopyFilesInto(sources, dir.Path("dst"), true, {{}, [&] { ++done; }});
        QVERIFY(outcome.Succeeded());
        QCOMPARE(done, 3);
        QCOMPARE(NamesIn(dir.Path("dst")),
                 (std::set<std::string>{"a.png", "b.gif", "b (2).gif", "b (3).gif", "c.bmp"}));
        QCOMPARE(Contents(dir.Path("dst/b.gif")), QByteArray("old"));
        QCOMPARE(Contents(dir.Path("dst/b (2).gif")), QByteArray("older"));
        QCOMPARE(Contents(dir.Path("dst/b (3).gif")), QByteArray("B"));
        // Copied keeps the order of the sources, so the last entry is the target of c.bmp.
        QCOMPARE(outcome.Copied.back(), dir.Path("dst/c.bmp"));
        struct stat copy {}, original {};
        ::stat(dir.Path("dst/a.png").c_str(), &copy);
        ::stat(sources[0].c_str(), &original);
        // The copy keeps the permission bits of the source and the seconds of its modification
        // time.
        QCOMPARE(copy.st_mode & 07777, 0640u);
        QCOMPARE(copy.st_mtim.tv_sec, original.st_mtim.tv_sec);

        // Without free names a taken name is a failure, and still nothing is overwritten.
        const CopyOutcome strict = CopyFilesInto({sources[1]}, dir.Path("dst"), false);
        QCOMPARE(strict.Failures.size(), std::size_t(1));
        QCOMPARE(int(strict.Failures[0].Stage), int(CopyStage::NameExists));
        QCOMPARE(Contents(dir.Path("dst/b.gif")), QByteArray("old"));
    }

    void copyIntoItsOwnFolderGetsNewNames()
    {
        Scratch dir;
        const std::string a = dir.Write("a.png", "A"), b = dir.Write("b.jpg", "B");
        // Every source name already exists in its own folder, namely the source itself, so each
        // copy gets the (2) name.
        QVERIFY(CopyFilesInto({a, b}, dir.Path(), true).Succeeded());
        QCOMPARE(NamesIn(dir.Path()), (std::set<std::string>{"a.png", "a (2).png", "b.jpg", "b (2).jpg"}));
        QCOMPARE(Contents(dir.Path("a (2).png")), QByteArray("A"));
    }

    void namesThatAreNotUtf8KeepTheirBytes()
    {
        Scratch dir;
        dir.MakeFolder("dst");
        // These bytes are not valid UTF-8; the candidate name must carry them unchanged.
        const std::string odd = "caf\xe9-\xff.png";
        const std::string source = dir.Write(odd, "odd");
        dir.Write("dst/" + odd, "there");
        // The destination is given with a trailing slash, which the engine must accept.
        const CopyOutcome outcome = CopyFilesInto({source}, dir.Path("dst/"), true);
        QVERIFY(outcome.Succeeded());
        QCOMPARE(NamesIn(dir.Path("dst")), (std::set<std::string>{odd, "caf\xe9-\xff (2).png"}));
        QCOMPARE(Contents(outcome.Copied[0]), QByteArray("odd"));
    }

    void stoppedCopyLeavesNoPartialFile()
    {
        Scratch dir;
        dir.MakeFolder("dst");
        const std::string big = dir.Write("big.bmp", QByteArray(3 << 20, 'x'));
        const std::string small = dir.Write("small.png", "s");
        // Stop asked while the big file is halfway written.
        int asked = 0;
        // The stop query returns true on its fourth call.
        const CopyOutcome outcome = CopyFilesInto({small, big, small}, dir.Path("dst"), true,
                                                  {[&] { return ++asked == 4; }, {}});
        QVERIFY(outcome.Stopped);
        QVERIFY(!outcome.Succeeded());
        // Only the first small copy remains: no partly written big file, and no "small (2).png"
        // from the third entry.
        QCOMPARE(NamesIn(dir.Path("dst")), (std::set<std::string>{"small.png"}));

        // Stop before the second file: the first stays, nothing else appears.
        const CopyOutcome between = CopyFilesInto({small, big}, dir.Path("dst"), true, {[&] { return true; }, {}});
        QVERIFY(between.Stopped && between.Copied.empty());
        QCOMPARE(NamesIn(dir.Path("dst")).size(), std::size_t(1));
    }

    void unwritableTargetAndMissingSources()
    {
        Scratch dir;
        dir.MakeFolder("closed");
        ::chmod(dir.Path("closed").c_str(), 0555);
        const std::string a = dir.Write("a.png", "A"), b = dir.Write("b.png", "B");
        CopyOutcome outcome;
        {
            AsUnprivilegedUser user;
            // Runs unprivileged so the read-only folder actually refuses the create.
            outcome = CopyFilesInto({a, b}, dir.Path("closed"), true);
        }
        // The target refuses the first file; the copy ends there.
        QCOMPARE(outcome.Failures.size(), std::size_t(1));
        QCOMPARE(int(outcome.Failures[0].Stage), int(CopyStage::CreateTarget));
        QCOMPARE(outcome.Failures[0].Error, EACCES);
        QVERIFY(NamesIn(dir.Path("closed")).empty());

        // A missing source is reported and the others are copied.
        dir.MakeFolder("dst");
        // The missing source fails at OpenSource and the next source is still copied.
        const CopyOutcome missing = CopyFilesInto({dir.Path("gone.png"), a}, dir.Path("dst"), true);
        QCOMPARE(missing.Failures.size(), std::size_t(1));
        QCOMPARE(int(missing.Failures[0].Stage), int(CopyStage::OpenSource));
        QCOMPARE(NamesIn(dir.Path("dst")), (std::set<std::string>{"a.png"}));

        const CopyOutcome noFolder = CopyFilesInto({a}, dir.Path("nowhere"), true);
        // at() throws when no failure was recorded, so a missing entry fails the test instead of
        // reading past the end.
        QCOMPARE(int(noFolder.Failures.at(0).Stage), int(CopyStage::OpenTarget));
    }
};

QTEST_GUILESS_MAIN(TestCopyEngine)
#include "tst_copyengine.moc"
