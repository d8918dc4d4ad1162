// Folders that hold things other than plain image files: entries named like images that
// are not files, odd name bytes, closed files and folders, a folder that vanishes during
// the work, a very large folder and a very deep tree.
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <map>
#include <set>

#include "BadInput.h"
#include "core/ImageListing.h"
#include "core/stats/FolderScan.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WalkRecord.h"

using namespace quillet;
using namespace quillet::test;

namespace {

std::set<std::string> RowNames(const std::vector<ImageRow> &rows)
{
    std::set<std::string> names;
    for (const ImageRow &row : rows)
        names.insert(row.Name);
    return names;
}

// Removes what lies under a folder through descriptors, so that paths longer than the
// system's limit go too.
void RemoveContentsAt(int dirFd)
{
    DIR *dir = ::fdopendir(::dup(dirFd));
    if (!dir)
        return;
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent *e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            entries.emplace_back(name, e->d_type == DT_DIR);
    }
    ::closedir(dir);
    for (const auto &[name, isFolder] : entries) {
        if (isFolder) {
            const int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                RemoveContentsAt(child);
                ::close(child);
            }
        }
        ::unlinkat(dirFd, name.c_str(), isFolder ? AT_REMOVEDIR : 0);
    }
}

void RemoveContents(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        RemoveContentsAt(fd);
        ::close(fd);
    }
}

struct CountingStep : ScanStep {
    std::function<void()> onFile;
    void File() override
    {
        if (onFile)
            onFile();
    }
};

}  // namespace

class TestHostileEntries : public QObject {
    Q_OBJECT

private slots:
    // Nothing that is not a regular file is opened; a FIFO cannot stall the load.
    void entriesNamedLikeImages()
    {
        Scratch scratch;
        const QByteArray png = PngBytes(12, 34);
        scratch.Write("real.png", png);
        scratch.MakeFolder("folder.png");
        QCOMPARE(::mkfifo(scratch.Path("pipe.jpg").c_str(), 0644), 0);
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = scratch.Path("socket.gif");
        QVERIFY(socketPath.size() < sizeof address.sun_path);
        std::strcpy(address.sun_path, socketPath.c_str());
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::symlink("nowhere.bmp", scratch.Path("dangling.bmp").c_str()), 0);
        QCOMPARE(::symlink("loop2.ico", scratch.Path("loop1.ico").c_str()), 0);
        QCOMPARE(::symlink("loop1.ico", scratch.Path("loop2.ico").c_str()), 0);
        QCOMPARE(::symlink("folder.png", scratch.Path("tofolder.png").c_str()), 0);
        QCOMPARE(::symlink("real.png", scratch.Path("link.png").c_str()), 0);

        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(scratch.Path(), 0, rows, totals));
        QCOMPARE(totals.ReadErrors, 0u);
        // The picture and the link to it; no folder, FIFO, socket, link to a folder, or
        // link that leads nowhere.
        QCOMPARE(RowNames(rows), (std::set<std::string>{"real.png", "link.png"}));
        for (const ImageRow &row : rows) {
            QCOMPARE(row.Kind, ikPng);
            QVERIFY2(row.Size == (ImageSize{12, 34, false}), row.Name.c_str());
        }

        ScanResults scan;
        ScanFolder(scratch.Path(), FilterMasks(0), scan);
        QCOMPARE(scan.ReadErrors, 0u);
        QCOMPARE(scan.ScanFolders, 2u);  // the folder and folder.png, not the link to it
        QCOMPARE(scan.ScanGroupCounts[igPng], 2u);  // real.png and the link to it

        const ScanOutput out = RunQuilletScan({scratch.Path()});
        QCOMPARE(out.Status, 0);
        QVERIFY(out.Out.contains("PNG\t12\t34\treal.png\n"));
        ::close(sock);
        QCOMPARE(FileBytes(scratch.Path("real.png")), png);
    }

    // Names keep their bytes everywhere, and a name that looks like an option is a name.
    void oddNameBytes()
    {
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("-folder\n\xff");
        // Each file holds a picture of its own kind, 3 x 4 where the format says so.
        const std::map<std::string, QByteArray> files = {
            {"\xff\xfe.png", PngBytes(3, 4)},   {"new\nline.gif", GifBytes(3, 4)},
            {"-dash.bmp", BmpBytes(3, 4)},        {"--help.ico", IcoBytes(3, 4)},
            {" blank .jpg", JpegBytes(3, 4)},     {"tab\there.wmf", WmfBytes(0, 0, 45, 60, 1440)},
        };
        std::vector<std::string> names;
        for (const auto &[name, bytes] : files) {
            WriteBytes(folder + "/" + name, bytes);
            names.push_back(name);
        }

        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(folder, 0, rows, totals));
        QCOMPARE(RowNames(rows), std::set<std::string>(names.begin(), names.end()));
        QCOMPARE(totals.ReadErrors, 0u);
        // Every file was probed through its odd name: the same kind and size as the same
        // bytes under a plain name.
        const std::string plain = scratch.MakeFolder("plain");
        for (const ImageRow &row : rows) {
            const std::string &name = row.Name;
            const std::string reference = plain + "/picture" + name.substr(name.rfind('.'));
            WriteBytes(reference, files.at(name));
            ImageSize expected;
            QCOMPARE(ProbeImageSize(reference, expected), KindOfName(name));
            QVERIFY(expected.Width != 0 && expected.Height != 0);
            QCOMPARE(row.Kind, KindOfName(name));
            QVERIFY2(row.Size == expected, name.c_str());
        }
        RemoveContents(plain);
        ::rmdir(plain.c_str());

        ScanResults scan;
        ScanFolder(scratch.Path(), FilterMasks(0), scan);
        QCOMPARE(scan.ScanFiles, names.size());
        QCOMPARE(scan.ScanFound, names.size());
        QCOMPARE(scan.ReadErrors, 0u);
        QCOMPARE(scan.ScanFolders, 2u);
        QCOMPARE(scan.FolderRows.size(), 1u);
        QCOMPARE(scan.FolderRows[0].Key, std::string("../-folder\n\xff/"));

        // A folder named like an option after "--", and an option-like file name printed.
        const ScanOutput out = RunQuilletScan({"--", folder});
        QCOMPARE(out.Status, 0);
        QVERIFY(out.Out.contains("PNG\t3\t4\t\xff\xfe.png\n"));
        QVERIFY(out.Out.contains("\t--help.ico\n"));
        QVERIFY(out.Out.contains("\t-dash.bmp\n"));
        // Without "--" the same name is an unknown option.
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(scratch.Path())));
        const ScanOutput refused = RunQuilletScan({"-folder\n\xff"});
        const ScanOutput relative = RunQuilletScan({"--count", "--", "-folder\n\xff"});
        QDir::setCurrent(here);
        QCOMPARE(refused.Status, 2);
        QVERIFY2(refused.Err.contains("unknown option"), refused.Err.constData());
        QCOMPARE(relative.Status, 0);
        QVERIFY(relative.Out.contains("Files seen\t6\n"));
        for (const auto &[name, bytes] : files)
            QCOMPARE(FileBytes(folder + "/" + name), bytes);
    }

    void unreadableFilesAndFolders()
    {
        Scratch scratch;
        const QByteArray gif = GifBytes(20, 10);
        scratch.Write("open.gif", gif);
        const std::string closed = scratch.Write("closed.gif", gif);
        const std::string closedFolder = scratch.MakeFolder("closed folder");
        scratch.Write("closed folder/inside.gif", gif);
        scratch.MakeFolder("open folder");
        scratch.Write("open folder/inside.gif", gif);
        QCOMPARE(::chmod(closed.c_str(), 0), 0);
        QCOMPARE(::chmod(closedFolder.c_str(), 0), 0);

        AsUnprivilegedUser unprivileged;
        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(scratch.Path(), 0, rows, totals));
        QCOMPARE(rows.size(), 2u);
        QCOMPARE(totals.ReadErrors, 1u);
        for (const ImageRow &row : rows) {
            const bool isClosed = scratch.Path(row.Name) == closed;
            const ImageSize expected = isClosed ? ImageSize{0, 0, true} : ImageSize{20, 10, false};
            QVERIFY2(row.Size == expected, row.Name.c_str());
            QCOMPARE(row.Kind, ikGif);
        }

        ScanResults scan;
        ScanFolder(scratch.Path(), FilterMasks(0), scan);
        QCOMPARE(scan.ReadErrors, 1u);
        QCOMPARE(scan.ScanFolders, 3u);   // the closed folder has its row, empty
        QCOMPARE(scan.ScanGroupCounts[igGif], 3u);

        // quillet-scan names the folder it cannot read (an operand it could not list: exit
        // 1, as for a file); the load of it is silent.
        const ScanOutput out = RunQuilletScan({closedFolder});
        QCOMPARE(out.Status, 1);
        QVERIFY2(out.Err.contains("cannot read \"" + closedFolder + "\""), out.Err.constData());
        QVERIFY(LoadImageRows(closedFolder, 0, rows, totals));
        QVERIFY(rows.empty());

        const ScanOutput counted = RunQuilletScan({"--count", scratch.Path()});
        QCOMPARE(counted.Status, 1);  // the row is printed, the file named on stderr
        QVERIFY2(counted.Err.contains("cannot read \"" + closed + "\""), counted.Err.constData());
        QVERIFY(counted.Out.contains("GIF\t0\t0\tclosed.gif\n"));
        QVERIFY(counted.Out.contains("Read errors\t1\n"));
    }

    // The folder goes away in the middle of the work: both finish with what they met.
    // Probed one by one, the files before the removal keep their sizes; probed on the
    // pool, a file still in flight when the folder goes may have lost its size, but every
    // listed file still gets its row, and none counts as a read error.
    void folderVanishesDuringLoad_data()
    {
        QTest::addColumn<std::size_t>("readers");
        QTest::newRow("one reader") << std::size_t(1);
        QTest::newRow("pool") << std::size_t(4);
    }
    void folderVanishesDuringLoad()
    {
        QFETCH(std::size_t, readers);
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("going");
        for (int i = 0; i < 20; ++i)
            WriteBytes(folder + "/f" + std::to_string(i) + ".png", PngBytes(8, 8));
        std::vector<ImageRow> rows;
        ImageListTotals totals;
        const bool completed = LoadImageRows(folder, 0, rows, totals, [&](size_t index, size_t) {
            if (index == 5) {
                RemoveContents(folder);
                ::rmdir(folder.c_str());
            }
            return true;
        }, KindSet(), readers);
        QVERIFY(completed);
        QCOMPARE(rows.size(), 20u);
        QCOMPARE(totals.ReadErrors, 0u);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (readers == 1 || i >= 5)
                QCOMPARE(rows[i].Size.Width, i < 5 ? 8u : 0u);
            else
                QVERIFY(rows[i].Size.Width == 8u || rows[i].Size.Width == 0u);
        }
    }

    void folderVanishesDuringScan()
    {
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("going");
        for (const char *sub : {"a", "b", "c"}) {
            const std::string path = folder + "/" + sub;
            QCOMPARE(::mkdir(path.c_str(), 0755), 0);
            for (int i = 0; i < 10; ++i)
                WriteBytes(path + "/f" + std::to_string(i) + ".png", PngBytes(8, 8));
        }
        CountingStep step;
        int files = 0;
        step.onFile = [&] {
            if (++files == 3) {
                RemoveContents(folder);
                ::rmdir(folder.c_str());
            }
        };
        ScanResults scan;
        ScanFolder(folder, FilterMasks(0), scan, &step);
        QVERIFY(!scan.Stopped);
        QVERIFY(scan.ScanFolders >= 2);
        QCOMPARE(scan.ReadErrors, 0u);
        QVERIFY(scan.FolderRows.size() <= scan.ScanFolders);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(folder)));
    }

    void folderOfHundredThousandFiles()
    {
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("many");
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(dirFd >= 0);
        const QByteArray small = GifBytes(16, 16), big = GifBytes(300, 2);
        constexpr int count = 100000;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%06d.%s", i, i % 10 == 0 ? "txt" : "gif");
            const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            const QByteArray &bytes = i % 2 ? small : big;
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
        ::close(dirFd);
        constexpr std::uint64_t gifs = count - count / 10, small16 = count / 2;

        std::vector<ImageRow> rows;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(folder, 0, rows, totals));
        QCOMPARE(rows.size(), gifs);
        QCOMPARE(totals.FilesSeen, std::uint64_t(count));
        QCOMPARE(totals.GroupCounts[igGif], gifs);
        QCOMPARE(totals.SizeClassCounts[sc16], small16);
        QCOMPARE(totals.SizeClassCounts[scOther], gifs - small16);

        ScanResults scan;
        ScanFolder(folder, FilterMasks(0), scan);
        QCOMPARE(scan.ScanFiles, std::uint64_t(count));
        QCOMPARE(scan.ScanFound, gifs);
        QCOMPARE(scan.ScanSizeClassCounts[sc16], small16);
        QCOMPARE(scan.FolderRows.size(), 1u);
        QCOMPARE(scan.FolderRows[0].Images, gifs);
    }

    // Deeper than the system's path limit: the walks go by descriptors and keep whole keys.
    void treeTwoHundredLevelsDeep()
    {
        Scratch scratch;
        const std::string top = scratch.MakeFolder("deep");
        const std::string level = "level-of-a-deep-tree-0123456789";  // 31 bytes
        constexpr int depth = 200;
        int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < depth; ++i) {
            QCOMPARE(::mkdirat(fd, level.c_str(), 0755), 0);
            const int child = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = child;
            QVERIFY(fd >= 0);
        }
        const QByteArray png = PngBytes(64, 64);
        const int file = ::openat(fd, "bottom.png", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QCOMPARE(::write(file, png.constData(), size_t(png.size())), ssize_t(png.size()));
        ::close(file);
        ::close(fd);
        std::string key = "../";
        for (int i = 0; i < depth; ++i)
            key += level + "/";
        QVERIFY(key.size() > PATH_MAX);

        ScanResults scan;
        ScanFolder(top, FilterMasks(0), scan);
        QCOMPARE(scan.ScanFolders, std::uint64_t(depth + 1));
        QCOMPARE(scan.ScanSizeClassCounts[sc64], 1u);
        QCOMPARE(scan.ReadErrors, 0u);
        QCOMPARE(scan.FolderRows.back().Key, key);
        QCOMPARE(scan.FolderRows.back().Images, 1u);

        const WalkRecord walk = RecordWalk(top, FilterMasks(0), true);
        QCOMPARE(walk.Folders, std::uint64_t(depth + 1));
        QCOMPARE(walk.Files, std::vector<std::string>{WithTrailingSlash(top) + key.substr(3) + "bottom.png"});
        QCOMPARE(walk.Sizes, std::vector<std::int64_t>{png.size()});

        RemoveContents(top);
    }
};

QTEST_GUILESS_MAIN(TestHostileEntries)
#include "tst_hostileentries.moc"
