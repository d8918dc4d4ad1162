#include <QtTest>

#include <sched.h>
#include <sys/mount.h>

#include "platform/volumes/MountWatcher.h"
#include "tests/support/FakeMountTable.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

class TestMountWatcher : public QObject {
    Q_OBJECT

private slots:
    void recheckReportsEveryChange();
    void kernelMonitorWakesTheWatcher();
};

void TestMountWatcher::recheckReportsEveryChange()
{
    FakeMountTable machine({"a", "b", "c"});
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
    FakeMountTable machine({"a", "b", "c"});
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
