#include <QtTest>

#include <fstream>

#include <sched.h>
#include <sys/mount.h>

#include "platform/volumes/MountWatcher.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// A fixture machine whose mount table the test rewrites.
struct FixtureMounts {
    Scratch dir;
    VolumeSources sources;

    FixtureMounts()
    {
        sources.MountTable = dir.Path("mountinfo");
        sources.HomeFolder = dir.MakeFolder("home");
        for (const char *name : {"a", "b", "c"})
            dir.MakeFolder(name);
    }
    void Mount(std::initializer_list<const char *> names) const
    {
        std::string text = "1 0 254:0 / / rw - ext4 /dev/vda rw\n";
        int minor = 0;
        for (const char *name : names)
            text += "2 1 8:" + std::to_string(++minor) + " / " + dir.Path(name) + " rw - ext4 /dev/sd"
                    + name + "1 rw\n";
        std::ofstream(sources.MountTable, std::ios::trunc) << text;
    }
};

}  // namespace

class TestMountWatcher : public QObject {
    Q_OBJECT

private slots:
    void recheckReportsEveryChange();
    void kernelMonitorWakesTheWatcher();
};

void TestMountWatcher::recheckReportsEveryChange()
{
    FixtureMounts machine;
    machine.Mount({"a"});
    MountWatcher watcher(machine.sources);
    QCOMPARE(watcher.Table().size(), std::size_t(3));
    QSignalSpy spy(&watcher, &MountWatcher::drivesChanged);

    watcher.Recheck();
    QCOMPARE(spy.count(), 0);  // nothing came or went: no signal

    machine.Mount({"b", "c"});
    watcher.Recheck();
    QCOMPARE(spy.count(), 1);
    const auto changes = spy.takeFirst().at(0).value<DriveChanges>();
    QCOMPARE(changes.Arrived.size(), std::size_t(2));
    QCOMPARE(changes.Removed.size(), std::size_t(1));
    QCOMPARE(changes.Removed[0].Mark, machine.dir.Path("a"));
    QCOMPARE(watcher.Table().size(), std::size_t(4));
    QCOMPARE(watcher.Table()[3].Mark, machine.dir.Path("c"));
}

void TestMountWatcher::kernelMonitorWakesTheWatcher()
{
    // Mount in a namespace of this process alone, so the machine's table stays untouched.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP("no private mount namespace here");
    FixtureMounts machine;
    machine.Mount({"a"});
    MountWatcher watcher(machine.sources);
    if (!watcher.IsMonitoring())
        QSKIP("libmount's kernel monitor is not available");
    QSignalSpy spy(&watcher, &MountWatcher::drivesChanged);

    // The fixture changes, and a real mount wakes the monitor that re-reads it.
    machine.Mount({"a", "b"});
    const std::string point = machine.dir.MakeFolder("point");
    if (::mount("quillet-test", point.c_str(), "tmpfs", 0, nullptr) != 0)
        QSKIP("mounting is not allowed here");
    QVERIFY(spy.wait(5000));
    ::umount(point.c_str());
    const auto changes = spy.takeFirst().at(0).value<DriveChanges>();
    QCOMPARE(changes.Arrived.size(), std::size_t(1));
    QCOMPARE(changes.Arrived[0].Mark, machine.dir.Path("b"));

    // The unmount wakes it again; the fixture did not change, so no signal.
    QVERIFY(!spy.wait(300));
}

QTEST_GUILESS_MAIN(TestMountWatcher)
#include "tst_mountwatcher.moc"
