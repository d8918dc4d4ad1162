/*
 * Keeps its DriveTable current by re-reading the volumes whenever libmount's kernel mount monitor
 * makes its descriptor readable in the event loop.
 */
#include "platform/volumes/MountWatcher.h"

#include <QSocketNotifier>

#include <libmount/libmount.h>

namespace quillet {

MountWatcher::MountWatcher(VolumeSources sources, QObject *parent)
    : QObject(parent), sources_(std::move(sources))
{
    // Filled before the monitor is set up, so Table() holds the drives even when monitoring fails.
    FillDriveTable(table_, sources_);

    monitor_ = mnt_new_monitor();
    if (!monitor_)
        return;
    const int fd = mnt_monitor_enable_kernel(monitor_, 1) == 0 ? mnt_monitor_get_fd(monitor_) : -1;
    // On any failure the monitor is released and notifier_ stays null, which IsMonitoring reports.
    if (fd < 0) {
        mnt_unref_monitor(monitor_);
        monitor_ = nullptr;
        return;
    }
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MountWatcher::OnMonitorReadable);
}

MountWatcher::~MountWatcher()
{
    delete notifier_;  // before the descriptor it watches is closed
    if (monitor_)
        mnt_unref_monitor(monitor_);
}

void MountWatcher::OnMonitorReadable()
{
    // Drain every pending event first: one re-read covers them all.
    const char *file = nullptr;
    int type = 0;
    // Each call takes one pending change; the loop stops when none is left or on an error.
    while (mnt_monitor_next_change(monitor_, &file, &type) == 0) {
    }
    Recheck();
}

DriveChanges MountWatcher::Recheck()
{
    // table_ is replaced before the signal, so a slot that reads Table() sees the new drives.
    DriveChanges changes = DetectDriveChange(table_, sources_);
    if (!changes.IsEmpty())
        emit drivesChanged(changes);
    return changes;
}

}  // namespace quillet
