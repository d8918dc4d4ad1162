/*
 * Tests the drive table built from a mount table: which mounts are listed and in what order, each
 * entry's caption, type and icon, the media status of a folder, the changes found between two
 * readings, and how the shown drive follows refills. initTestCase builds one fake machine in a
 * scratch folder, with device files, label links, a sysfs tree and a mountinfo file, and fills
 * table_ from it once. listsBrowsableVolumesHomeFirst and entries only read that table. The other
 * slots build their own fixtures or read the host's real mount table, so they do not depend on
 * table_.
 */
#include <QtTest>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/volumes/DriveTable.h"
#include "platform/volumes/Volumes.h"
#include "tests/support/FakeMountTable.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Replaces any earlier contents of path with text; a failed open or write is not reported.
void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Stops the whole run if the link cannot be made, because every later check relies on the fixture
// being complete.
void Link(const std::string &target, const std::string &link)
{
    if (::symlink(target.c_str(), link.c_str()) != 0)
        qFatal("cannot link %s", link.c_str());
}

// Collects each entry's Mark in table order, so a whole listing can be compared in one QCOMPARE.
std::vector<std::string> Marks(const DriveTable &table)
{
    std::vector<std::string> marks;
    for (const tWindowDriveParameter &drive : table)
        marks.push_back(drive.Mark);
    return marks;
}

}  // namespace

class TestDriveTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listsBrowsableVolumesHomeFirst();
    void entries_data();
    void entries();
    void readsTheRealMountTable();
    void mediaStatus_data();
    void mediaStatus();
    void changes_data();
    void changes();
    void shownDriveFollowsRefills();

private:
    // A machine in a folder: fake devices, their labels, a sysfs and a mount table.
    Scratch machine_;
    std::string s_;  // machine_'s folder, without the trailing "/"
    VolumeSources sources_;
    DriveTable table_;
};

// Runs once before any test slot, so table_ is read from the fixture exactly once.
void TestDriveTable::initTestCase()
{
    s_ = machine_.Path();
    s_.pop_back();
    for (const char *folder : {"dev", "by-label", "sys", "sys/dev", "sys/dev/block", "sys/devices",
                               "sys/devices/pci0", "sys/devices/pci0/sda", "sys/devices/pci0/sda/sda2",
                               "sys/devices/pci0/sdb", "sys/devices/pci0/sdb/sdb1", "sys/devices/pci0/usb1",
                               "sys/devices/pci0/usb1/sdc", "sys/devices/pci0/usb1/sdc/sdc1", "data",
                               "data/home", "stick", "usb disk", "nfs", "ssh", "cd", "tmp", "overlay",
                               "snap", "auto", "hidden", "locked"})
        machine_.MakeFolder(folder);
    // Empty files under dev give the mount lines' sources and the label links a path to point to.
    for (const char *device : {"sda2", "sdb1", "sdc1", "sr0", "loop0", "sdd1"})
        machine_.Write(std::string("dev/") + device, "");
    // An entry in data/home makes the home folder non-empty, so it reads as msReadable.
    machine_.Write("data/home/notes.txt", "x");
    machine_.Write("cd/readme.txt", "x");
    machine_.Write("hosts", "127.0.0.1 localhost\n");
    ::chmod(machine_.Path("locked").c_str(), 0);

    // The "\x20" in the second link name is an escaped blank; the entries test expects it shown as
    // "My Stick".
    Link("../dev/sda2", machine_.Path("by-label/Data"));
    Link("../dev/sdb1", machine_.Path("by-label/My\\x20Stick"));

    // Each row ties a major:minor number from the mount table to a disk folder in sysfs. sdb says
    // removable "1". sdc says "0" but sits under usb1, and entries still expects both as
    // dtRemovable. 8:49 (sdd1) has no row here.
    const struct { const char *devno, *disk, *partition, *removable; } disks[] = {
        {"8:2", "pci0/sda", "sda2", "0\n"},
        {"8:17", "pci0/sdb", "sdb1", "1\n"},
        {"8:33", "pci0/usb1/sdc", "sdc1", "0\n"},
    };
    for (const auto &disk : disks) {
        const std::string folder = std::string("sys/devices/") + disk.disk;
        machine_.Write(folder + "/removable", disk.removable);
        machine_.Write(folder + "/" + disk.partition + "/partition", "1\n");
        // From sys/dev/block, "../../devices" resolves to sys/devices, so each device-number link
        // reaches its partition folder.
        Link("../../devices/" + std::string(disk.disk) + "/" + disk.partition,
             machine_.Path("sys/dev/block/") + disk.devno);
    }

    const std::string &s = s_;
    WriteText(machine_.Path("mountinfo"),
              "1 0 0:50 / / rw - overlay overlay rw,lowerdir=/l,upperdir=/u,workdir=/w\n"
              "22 1 0:21 / /proc rw - proc proc rw\n"
              "24 1 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
              "25 1 0:29 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
              "30 1 8:2 / " + s + "/data rw - ext4 " + s + "/dev/sda2 rw\n"
              "31 1 8:17 / " + s + "/stick rw - vfat " + s + "/dev/sdb1 rw\n"
              "32 1 8:33 / " + s + "/usb\\040disk rw - ext4 " + s + "/dev/sdc1 rw\n"
              "33 1 0:60 / " + s + "/nfs rw - nfs4 server:/export rw\n"
              "34 1 0:61 / " + s + "/ssh rw - fuse.sshfs me@host:/srv rw\n"
              "35 1 11:0 / " + s + "/cd ro - iso9660 " + s + "/dev/sr0 ro\n"
              "36 1 0:62 / " + s + "/tmp rw - tmpfs tmpfs rw\n"
              "37 1 0:63 / " + s + "/overlay rw - overlay overlay rw\n"
              "38 1 7:0 / " + s + "/snap ro - squashfs " + s + "/dev/loop0 ro\n"
              "39 1 0:64 / " + s + "/auto rw - autofs systemd-1 rw\n"
              "40 1 8:2 /etc/hosts " + s + "/hosts rw - ext4 " + s + "/dev/sda2 rw\n"
              "41 1 8:2 / " + s + "/gone rw - ext4 " + s + "/dev/sda2 rw\n"
              "42 1 8:49 / " + s + "/hidden rw - ext4 " + s + "/dev/sdd1 rw\n"
              "43 42 0:65 / " + s + "/hidden rw - tmpfs tmpfs rw\n"
              "44 1 8:2 / " + s + "/locked rw - ext4 " + s + "/dev/sda2 rw\n");

    // Points the reader at the fixture's files instead of the system's. HomeFolder ends with "/",
    // which the home entry's RootPath keeps.
    sources_.MountTable = machine_.Path("mountinfo");
    sources_.SysRoot = machine_.Path("sys");
    sources_.LabelFolder = machine_.Path("by-label");
    sources_.HomeFolder = machine_.Path("data/home/");

    // Read as an ordinary user would, so that the locked mount point cannot be opened.
    AsUnprivilegedUser user;
    // Runs while the AsUnprivilegedUser guard is alive, so the mode-0 folder cannot be opened.
    FillDriveTable(table_, sources_);
}

// The expected order is home "~", then "/", then the remaining mounts in mountinfo order.
void TestDriveTable::listsBrowsableVolumesHomeFirst()
{
    const std::string &s = s_;
    // Left out: pseudo and RAM file systems, overlay but as "/", squashfs, autofs, a
    // file mount point, a missing one, one hidden under a tmpfs, an unreadable one.
    QCOMPARE(Marks(table_), (std::vector<std::string>{"~", "/", s + "/data", s + "/stick",
                                                        s + "/usb disk", s + "/nfs", s + "/ssh",
                                                        s + "/cd"}));
    // Each entry's DriveNumber is expected to equal its index in the table.
    for (std::size_t i = 0; i < table_.size(); ++i)
        QCOMPARE(table_[i].DriveNumber, int(i));
    QCOMPARE(HomeDrive(table_), 0);
    QCOMPARE(table_[0].RootPath, s + "/data/home/");
    QCOMPARE(table_[1].RootPath, std::string("/"));
    QCOMPARE(table_[2].RootPath, s + "/data/");
    QCOMPARE(table_[0].MediaStatus, msReadable);
    // The nfs folder has no entries, so its status is msEmpty, yet it is still listed.
    QCOMPARE(table_[5].MediaStatus, msEmpty);  // an empty share is still listed
}

// Captions read "[mark]  label", with two blanks. Without a label, the device name (sdc1, sr0),
// the remote source (server:/export) or the type (overlay) is shown instead. A "$" stands for the
// machine's folder.
void TestDriveTable::entries_data()
{
    QTest::addColumn<QString>("mark");  // after the machine's folder, or "~" or "/"
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("icon");
    // The home's label and type are those of the volume holding it.
    QTest::newRow("home") << "~" << "[~]  Data" << int(dtFixed) << "user-home";
    QTest::newRow("overlay root") << "/" << "[/]  overlay" << int(dtFixed) << "drive-harddisk";
    QTest::newRow("labelled disk") << "/data" << "[$/data]  Data" << int(dtFixed) << "drive-harddisk";
    QTest::newRow("removable flag, label with blank")
        << "/stick" << "[$/stick]  My Stick" << int(dtRemovable) << "drive-removable-media";
    QTest::newRow("usb disk, no label")
        << "/usb disk" << "[$/usb disk]  sdc1" << int(dtRemovable) << "drive-removable-media";
    QTest::newRow("nfs") << "/nfs" << "[$/nfs]  server:/export" << int(dtRemote) << "folder-remote";
    QTest::newRow("sshfs") << "/ssh" << "[$/ssh]  me@host:/srv" << int(dtRemote) << "folder-remote";
    QTest::newRow("optical") << "/cd" << "[$/cd]  sr0" << int(dtOptical) << "drive-optical";
}

// A mark other than "~" or "/" is prefixed with s_, because only those two do not lie under the
// machine's folder.
void TestDriveTable::entries()
{
    QFETCH(QString, mark);
    QFETCH(QString, caption);
    QFETCH(int, type);
    QFETCH(QString, icon);
    // The folder is decoded with the local file-name encoding, so a caption built from it compares
    // equal as a QString.
    const QString folder = QFile::decodeName(QByteArray::fromStdString(s_));
    std::string wanted = mark.toStdString();
    if (mark.startsWith(QLatin1Char('/')) && mark.size() > 1)
        wanted = s_ + wanted;
    const auto found = std::find_if(table_.begin(), table_.end(),
                                    [&](const tWindowDriveParameter &d) { return d.Mark == wanted; });
    QVERIFY(found != table_.end());
    QCOMPARE(found->Caption, QString(caption).replace(QLatin1Char('$'), folder));
    QCOMPARE(int(found->DriveType), type);
    QCOMPARE(QString::fromLatin1(DriveIconName(*found)), icon);
}

// Reads the host's own mount table with the default sources, so it checks only what the test
// expects on any machine: "/" is listed at index 0 or 1, and no proc, tmpfs or cgroup entry
// appears.
void TestDriveTable::readsTheRealMountTable()
{
    DriveTable table;
    FillDriveTable(table);
    QVERIFY(!table.empty());
    // When no "/" entry exists, find_if returns end(), so root equals the size and the next check
    // fails.
    const int root = int(std::find_if(table.begin(), table.end(),
                                      [](const tWindowDriveParameter &d) { return d.Mark == "/"; })
                         - table.begin());
    QVERIFY(root < int(table.size()));
    QVERIFY(root <= 1);  // only the home comes before it
    QVERIFY(table[std::size_t(root)].Caption.startsWith(QLatin1String("[/]  ")));
    for (const tWindowDriveParameter &drive : table) {
        QVERIFY2(drive.FileSystemType != "proc" && drive.FileSystemType != "tmpfs"
                     && drive.FileSystemType != "cgroup",
                 drive.Mark.c_str());
    }
}

void TestDriveTable::mediaStatus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::newRow("readable") << "full" << int(msReadable);
    QTest::newRow("empty") << "empty" << int(msEmpty);
    QTest::newRow("missing") << "missing" << int(msNotReady);
    QTest::newRow("a file") << "file" << int(msNotReady);
    QTest::newRow("unreadable") << "locked" << int(msFailed);
}

// Every row builds fresh folders. "locked" holds an entry but has mode 0, so listing it fails once
// the guard has dropped privileges; a missing path and a plain file both count as msNotReady.
void TestDriveTable::mediaStatus()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    Scratch dir;
    dir.MakeFolder("full");
    dir.Write("full/.hidden", "x");  // any entry counts
    dir.MakeFolder("empty");
    dir.Write("file", "x");
    dir.MakeFolder("locked");
    dir.Write("locked/a", "x");
    ::chmod(dir.Path("locked").c_str(), 0);
    AsUnprivilegedUser user;
    QCOMPARE(int(DriveMediaStatus(dir.Path(name.toStdString()))), status);
}

// Each row lists the mounts before and after, then the mounts expected to have arrived and been
// removed. A mount point that now holds another device counts as both removed and arrived.
void TestDriveTable::changes_data()
{
    // Mounts by name; "c'" is another device mounted where c was.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("arrived");
    QTest::addColumn<QStringList>("removed");
    const QStringList none;
    QTest::newRow("nothing") << QStringList{"a", "b"} << QStringList{"a", "b"} << none << none;
    QTest::newRow("one appears") << QStringList{"a"} << QStringList{"a", "b"} << QStringList{"b"} << none;
    QTest::newRow("one vanishes") << QStringList{"a", "b"} << QStringList{"b"} << none << QStringList{"a"};
    QTest::newRow("several at once")
        << QStringList{"a"} << QStringList{"b", "c", "d"} << QStringList{"b", "c", "d"} << QStringList{"a"};
    QTest::newRow("another device in the same place")
        << QStringList{"a", "c"} << QStringList{"a", "c'"} << QStringList{"c"} << QStringList{"c"};
}

// Checks DetectDriveChange. The fixture's table holds two entries besides the named mounts, hence
// the "2 +" in the size checks.
void TestDriveTable::changes()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, arrived);
    QFETCH(QStringList, removed);
    FakeMountTable machine({"a", "b", "c", "d"});
    const VolumeSources &sources = machine.sources;
    // "a'" is another device mounted where "a" was.
    auto writeTable = [&](const QStringList &mounts) {
        std::vector<FakeVolume> volumes;
        for (const QString &mount : mounts) {
            // Named gets only the first letter, so "c'" maps to c's volume; appending "0" to
            // Device gives another device at the same mount point.
            FakeVolume volume = FakeMountTable::Named(mount.left(1).toStdString());
            if (mount.endsWith('\''))
                volume.Device += "0";
            volumes.push_back(volume);
        }
        machine.Mount(volumes);
    };

    writeTable(before);
    DriveTable table;
    FillDriveTable(table, sources);
    QCOMPARE(int(table.size()), 2 + before.size());
    writeTable(after);
    // Besides reporting the changes, the call replaces table with the new reading, as the size
    // check at the end expects.
    const DriveChanges changes = DetectDriveChange(table, sources);

    auto names = [&](const DriveTable &drives) {
        QStringList list;
        for (const tWindowDriveParameter &drive : drives)
            list << QString::fromStdString(drive.Mark.substr(machine.dir.Path().size()));
        return list;
    };
    QCOMPARE(names(changes.Arrived), arrived);
    QCOMPARE(names(changes.Removed), removed);
    QCOMPARE(changes.IsEmpty(), arrived.isEmpty() && removed.isEmpty());
    QCOMPARE(int(table.size()), 2 + after.size());  // the table is the new reading
    // Each arrived drive's DriveNumber must index the same drive in the refreshed table.
    for (const tWindowDriveParameter &drive : changes.Arrived)
        QVERIFY(table[std::size_t(drive.DriveNumber)].SameDrive(drive));
}

// Drives here are built by hand, with "~" and "/" sharing device 1. Choose returns true only when
// the shown drive changes to a valid index. Refill returns true when the shown drive's tree has to
// be built again.
void TestDriveTable::shownDriveFollowsRefills()
{
    auto drive = [](const std::string &mark, std::uint64_t device) {
        tWindowDriveParameter d;
        d.Mark = mark;
        d.RootPath = mark == "~" ? "/home/me/" : mark == "/" ? "/" : mark + "/";
        d.DeviceId = device;
        return d;
    };
    const DriveTable start = {drive("~", 1), drive("/", 1), drive("/mnt/a", 2), drive("/mnt/b", 3)};

    DriveListSelection selection;
    QCOMPARE(selection.Start(start), 0);
    QVERIFY(!selection.Choose(start, 0));  // already shown
    QVERIFY(!selection.Choose(start, 9));
    QVERIFY(selection.Choose(start, 3));
    QCOMPARE(selection.ShownDriveIndex(), 3);

    // A drive before the shown one vanishes: the shown drive keeps its tree at its new place.
    const DriveTable shifted = {drive("~", 1), drive("/", 1), drive("/mnt/b", 3), drive("/mnt/c", 4)};
    // /mnt/b moves from index 3 to 2; it is still the same mark and device, so no rebuild is
    // needed.
    QVERIFY(!selection.Refill(shifted));
    QCOMPARE(selection.ShownDriveIndex(), 2);
    QVERIFY(!selection.Choose(shifted, 2));
    QVERIFY(selection.Choose(shifted, 3));  // what sits at the old index now is another drive

    // The shown drive vanishes: the home drive is shown and its tree must be built.
    const DriveTable gone = {drive("~", 1), drive("/", 1), drive("/mnt/b", 3)};
    // The shown drive was /mnt/c at index 3, which is gone, so the selection falls back to home at
    // index 0.
    QVERIFY(selection.Refill(gone));
    QCOMPARE(selection.ShownDriveIndex(), 0);

    // Replaced by another device at the same place counts as vanished; without a home
    // entry "/" is the home drive.
    QVERIFY(selection.Choose(gone, 2));
    // /mnt/b is at the same mark but now has device 7 instead of 3, so it counts as vanished.
    const DriveTable swapped = {drive("/", 1), drive("/mnt/b", 7)};
    QVERIFY(selection.Refill(swapped));
    QCOMPARE(selection.ShownDriveIndex(), 0);
    QCOMPARE(HomeDrive(swapped), 0);

    // Nothing left to show.
    QVERIFY(!selection.Refill({}));
    QCOMPARE(selection.ShownDriveIndex(), -1);
}

QTEST_GUILESS_MAIN(TestDriveTable)
#include "tst_drivetable.moc"
