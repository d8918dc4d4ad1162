// Trees deeper than any stack or descriptor table should have to hold: the walk of the
// main list, of the statistics by folders and of quillet-scan goes on by a bounded number
// of open folders, in the file system's order, and counts everything.
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "BadInput.h"
#include "core/FolderWalk.h"
#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WalkRecord.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// A temporary folder on tmpfs when the machine has one: deep trees are made quickly there.
// rm removes trees of any depth (QTemporaryDir goes by paths, which grow too long).
class TreeFolder {
public:
    TreeFolder()
    {
        struct stat st;
        if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0)
            dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quillet-tree-XXXXXX"));
        if (!dir_ || !dir_->isValid())
            dir_ = std::make_unique<QTemporaryDir>();
    }
    ~TreeFolder() { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), dir_->path()}); }
    std::string Path() const { return QFile::encodeName(dir_->path()).toStdString() + "/"; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void WriteAt(int dirFd, const std::string &name, const QByteArray &bytes)
{
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// Makes top/name/name/... depth levels deep by mkdirat, one descriptor at a time;
// atLevel(fd, level) fills each level, 0 being top itself.
void MakeChain(const std::string &top, const std::string &name, int depth,
               const std::function<void(int, int)> &atLevel = {})
{
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    for (int level = 0;; ++level) {
        if (atLevel)
            atLevel(fd, level);
        if (level == depth)
            break;
        QCOMPARE(::mkdirat(fd, name.c_str(), 0755), 0);
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = child;
        QVERIFY(fd >= 0);
    }
    ::close(fd);
}

// The file system's order, depth first, by plain recursion: the reference for trees
// shallow enough for it.
void ReferenceWalk(int dirFd, const std::string &prefix, std::vector<std::string> &paths)
{
    DIR *dir = ::fdopendir(::dup(dirFd));
    QVERIFY(dir);
    while (const dirent *e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name[0] == '.')
            continue;
        if (e->d_type == DT_DIR) {
            const int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ReferenceWalk(child, prefix + name + "/", paths);
            ::close(child);
        } else if (name.ends_with(".png")) {
            paths.push_back(prefix + name);
        }
    }
    ::closedir(dir);
}

int OpenDescriptors()
{
    int count = 0;
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

// Runs work in a child process under an open-files limit; returns its exit status, or
// -1 when it did not exit normally.
int UnderOpenFilesLimit(rlim_t limit, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        struct rlimit rl;
        ::getrlimit(RLIMIT_NOFILE, &rl);
        rl.rlim_cur = limit;
        if (::setrlimit(RLIMIT_NOFILE, &rl) != 0)
            ::_exit(90);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Checks a walk from inside: descriptors held at the bottom of a chain.
class BottomProbe : public FolderVisitor {
public:
    void Folder(const FolderWalk &, bool) override {}
    void File(const FolderWalk &walk, const WalkedFile &file) override
    {
        if (std::string_view(file.Name) != "bottom.png")
            return;
        depth = walk.Depth();
        openFolders = walk.OpenFolders();
        descriptors = OpenDescriptors();
    }
    std::size_t depth = 0, openFolders = 0;
    int descriptors = 0;
};

}  // namespace

class TestDeepTrees : public QObject {
    Q_OBJECT

private slots:
    // 16,000 one-letter levels: no recursion to overflow, whole keys, every count.
    void sixteenThousandLevels()
    {
        TreeFolder tree;
        const std::string top = tree.Path();
        constexpr int depth = 16000;
        const QByteArray png = PngBytes(16, 16);
        MakeChain(top, "d", depth, [&](int fd, int level) {
            if (level == 1)
                WriteAt(fd, "near.gif", GifBytes(32, 32));
            if (level == depth)
                WriteAt(fd, "bottom.png", png);
        });
        std::string bottomKey = "../";
        for (int i = 0; i < depth; ++i)
            bottomKey += "d/";

        ScanResults scan;
        ScanFolder(top, FilterMasks(0), scan);
        QCOMPARE(scan.ScanFolders, std::uint64_t(depth + 1));
        QCOMPARE(scan.ScanFiles, 2u);
        QCOMPARE(scan.ScanFound, 2u);
        QCOMPARE(scan.FolderRows.size(), 2u);  // only the two folders holding images
        QCOMPARE(scan.FolderRows[0].Key, std::string("../d/"));
        QCOMPARE(scan.FolderRows[1].Key, bottomKey);

        const WalkRecord walk = RecordWalk(top, FilterMasks(0), true);
        QCOMPARE(walk.Folders, std::uint64_t(depth + 1));
        QCOMPARE(walk.Files.size(), 2u);
        const std::size_t bottom = walk.Files[0].ends_with("/bottom.png") ? 0 : 1;
        QCOMPARE(walk.Files[bottom], top + bottomKey.substr(3) + "bottom.png");
        // The bottom folder is open to the visitor, however deep: the file is read there.
        QCOMPARE(walk.Sizes[bottom], std::int64_t(png.size()));

        const ScanOutput out = RunQuilletScan({"--recursive", top});
        QCOMPARE(out.Status, 0);
        QVERIFY(out.Out.contains("Scanned: folders\t16001\n"));
        QVERIFY(out.Out.contains(QByteArray::fromStdString("\t" + bottomKey + "\n")));

    }

    // However deep, the walk holds a bounded number of folders open.
    void boundedOpenFolders()
    {
        TreeFolder tree;
        const std::string top = tree.Path();
        constexpr int depth = 500;
        MakeChain(top, "level", depth, [&](int fd, int level) {
            if (level == depth)
                WriteAt(fd, "bottom.png", PngBytes(1, 1));
        });
        const int before = OpenDescriptors();
        BottomProbe probe;
        FolderWalk walk(FolderWalkRules{true, false}, "PNG;");
        QVERIFY(walk.Run(top, probe));
        QCOMPARE(probe.depth, std::size_t(depth));
        QVERIFY(probe.openFolders <= FolderWalk::MaxOpenFolders);
        QVERIFY2(probe.descriptors - before <= int(FolderWalk::MaxOpenFolders),
                 qPrintable(QString::number(probe.descriptors - before)));
        QCOMPARE(OpenDescriptors(), before);
    }

    // Folders closed on the way down and reopened on the way up lose no entry and keep
    // the file system's order: files before and after each subfolder, a second branch.
    void orderSurvivesReopening()
    {
        TreeFolder tree;
        const std::string top = tree.Path();
        constexpr int depth = 3 * int(FolderWalk::MaxOpenFolders);
        const QByteArray png = PngBytes(2, 2);
        MakeChain(top, "x", depth, [&](int fd, int level) {
            for (int i = 0; i < 12; ++i)
                WriteAt(fd, "f" + std::to_string(level) + "-" + std::to_string(i) + ".png", png);
            if (level % 5 == 0) {
                QCOMPARE(::mkdirat(fd, "side", 0755), 0);
                const int side = ::openat(fd, "side", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                WriteAt(side, "s.png", png);
                ::close(side);
            }
        });
        std::vector<std::string> expected;
        const int topFd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ReferenceWalk(topFd, top, expected);
        ::close(topFd);

        const WalkRecord walk = RecordWalk(top, "PNG;", true);
        QCOMPARE(walk.Files.size(), expected.size());
        QCOMPARE(walk.Files, expected);
        QCOMPARE(walk.Folders, std::uint64_t(depth + 1 + (depth / 5 + 1)));
        QVERIFY(std::none_of(walk.Sizes.begin(), walk.Sizes.end(), [](std::int64_t size) { return size < 0; }));

        ScanResults scan;
        ScanFolder(top, FilterMasks(0), scan);
        QCOMPARE(scan.ScanFound, std::uint64_t(expected.size()));
        QCOMPARE(scan.ScanFolders, walk.Folders);
    }

    // Under the usual desktop limit of 1,024 open files, and with only a handful of
    // descriptors to spare, a tree deeper than the limit is counted whole.
    void openFilesLimit_data()
    {
        QTest::addColumn<int>("spare");  // descriptors above the lowest free one; 0: a limit of 1,024
        QTest::addColumn<int>("depth");
        QTest::newRow("limit 1024, 1100 levels") << 0 << 1100;
        QTest::newRow("6 spare, 300 levels") << 6 << 300;
    }
    void openFilesLimit()
    {
        QFETCH(int, spare);
        QFETCH(int, depth);
        TreeFolder tree;
        const std::string top = tree.Path();
        const QByteArray png = PngBytes(8, 8);
        MakeChain(top, "n", depth, [&](int fd, int) { WriteAt(fd, "p.png", png); });
        const std::uint64_t levels = std::uint64_t(depth + 1);

        // A limit below which exactly spare descriptor numbers are free.
        rlim_t limit = 1024;
        if (spare > 0) {
            int fd = 0;
            for (int free = 0; free < spare; ++fd) {
                if (::fcntl(fd, F_GETFD) < 0)
                    ++free;
            }
            limit = rlim_t(fd);
        }
        std::fflush(nullptr);
        const int status = UnderOpenFilesLimit(limit, [&] {
            ScanResults scan;
            ScanFolder(top, FilterMasks(0), scan);
            if (scan.ScanFolders != levels || scan.ScanFound != levels || scan.ReadErrors != 0 ||
                scan.FolderRows.size() != levels)
                return 1;
            const WalkRecord walk = RecordWalk(top, FilterMasks(0), true);
            if (walk.Folders != levels || walk.Files.size() != levels ||
                std::any_of(walk.Sizes.begin(), walk.Sizes.end(), [](std::int64_t size) { return size < 0; }))
                return 2;
            return 0;
        });
        QCOMPARE(status, 0);

        // quillet-scan under the limit: every level found, nothing unreadable.
        if (spare == 0 && std::system("command -v prlimit >/dev/null 2>&1") == 0) {
            const QString program = QStringLiteral(QUILLET_SCAN_PATH);
            QProcess scanner;
            scanner.start(QStringLiteral("prlimit"), {QStringLiteral("--nofile=1024"), QStringLiteral("--"), program,
                                                      QStringLiteral("--recursive"), QString::fromStdString(top)});
            QVERIFY(scanner.waitForFinished(60000));
            QCOMPARE(scanner.exitCode(), 0);
            QVERIFY(scanner.readAllStandardOutput().contains("Found for processing\t" + QByteArray::number(depth + 1)));
        }
    }

    // The main list keeps its folder once: the rows hold names only, however long the
    // folder's path.
    void longFolderPathKeptOnce()
    {
        TreeFolder tree;
        const std::string name(250, 'w');
        MakeChain(tree.Path(), name, 14);
        std::string folder = tree.Path();
        for (int i = 0; i < 14; ++i)
            folder += name + "/";
        QVERIFY(folder.size() > 3500);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        for (int i = 0; i < 30; ++i)
            WriteAt(fd, "p" + std::to_string(i) + ".png", PngBytes(4, 3));
        ::close(fd);

        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(folder, 0, rows, totals));
        QCOMPARE(rows.size(), 30u);
        for (const ImageRow &row : rows) {
            QVERIFY(row.Name.size() < 8);
            QCOMPARE(row.Size, (ImageSize{4, 3, false}));
        }
    }
};

QTEST_GUILESS_MAIN(TestDeepTrees)
#include "tst_deeptrees.moc"
