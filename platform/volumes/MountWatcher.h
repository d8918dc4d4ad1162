#pragma once
// Watches the mount table and reports the drives that came and went.

#include <QObject>

#include "core/volumes/DriveTable.h"
#include "platform/volumes/Volumes.h"

class QSocketNotifier;
struct libmnt_monitor;

namespace quillet {

// Keeps a DriveTable up to date. libmount's monitor of the kernel mount table wakes it
// in the event loop; each wake re-reads the volumes and, when any appeared or vanished,
// emits drivesChanged with all of them. Table() is then already the new table.
class MountWatcher : public QObject {
    Q_OBJECT

public:
    explicit MountWatcher(VolumeSources sources = {}, QObject *parent = nullptr);
    ~MountWatcher() override;

    const DriveTable &Table() const { return table_; }

    // False when the kernel monitor could not be set up: the table is then only
    // re-read by Recheck.
    bool IsMonitoring() const { return notifier_ != nullptr; }

    // Re-reads the volumes now; emits drivesChanged when something came or went.
    DriveChanges Recheck();

signals:
    void drivesChanged(const quillet::DriveChanges &changes);

private:
    void OnMonitorReadable();

    VolumeSources sources_;
    DriveTable table_;
    libmnt_monitor *monitor_ = nullptr;
    QSocketNotifier *notifier_ = nullptr;
};

}  // namespace quillet
