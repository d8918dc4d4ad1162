#pragma once
// The drive box at the top of the main window's left pane: one item per browsable
// volume, each with its icon, mark and label. Picking another drive asks the owner to
// rebuild its folder tree inside the "Please wait" window; volumes that come and go
// refill the box, and when the shown drive goes the home drive's tree is built.
//
//     auto *drives = new KavoDriveBox(leftPane);
//     drives->UseMainWindowLook();
//     connect(drives, &KavoDriveBox::BuildDriveTree, this, [this](const tWindowDriveParameter &d) {
//         tree->BuildDriveTree(d.RootPath, IconTable::Instance().Icon(DriveIconIndexOf(d)));
//     });
//     connect(drives, &KavoDriveBox::DriveChosen, this, ...);   // load the list, focus
//     drives->WatchMounts(mountWatcher);                           // fills the box too

#include <optional>

#include <QComboBox>
#include <QPointer>

#include "core/volumes/DriveTable.h"
#include "ui/progress/KavoFormProgress.h"

namespace quillet {

class MountWatcher;

// The drive's index in the shared icon table.
int DriveIconIndexOf(const tWindowDriveParameter &drive);

class KavoDriveBox : public QComboBox {
    Q_OBJECT

public:
    explicit KavoDriveBox(QWidget *parent = nullptr);

    // The main window's settings: tooltip background, Tahoma 10 bold black, 11 items
    // dropped down.
    void UseMainWindowLook();

    // Start-up: shows the drives of table and selects the home drive. Builds no tree.
    void FillDriveList(const DriveTable &table);
    // Rebuilds the items from table and selects the item of drive (a DriveNumber of
    // table); a drive that is not listed selects the home drive. Raises no change.
    void RefillDriveList(const DriveTable &table, int drive);

    // Makes the item at index the shown drive without asking for its tree. False when it
    // was shown already (or the index is out of range).
    bool ShowDriveItem(int index);

    // The item index of the drive whose tree is shown; -1 when none is.
    int ShownDriveIndex() const { return selection_.ShownDriveIndex(); }
    // The listed drives, item by item (readable volumes of the listed types only).
    const DriveTable &Drives() const { return drives_; }
    // The drive whose tree is shown; null when none is.
    const tWindowDriveParameter *ShownDrive() const;

    // Fills the box from the watcher's table now and follows its changes.
    void WatchMounts(MountWatcher *watcher);
    // Volumes came or went; table is the new table. Every volume of the change counts.
    void HandleDriveChanges(const DriveTable &table, const DriveChanges &changes);

    // The window that the "Please wait" window disables; the box's own window by default.
    void SetProgressOpener(QWidget *opener) { progressOpener_ = opener; }
    // An owner that builds its tree in the background says so here and calls
    // DriveTreeBuilt when the tree stands: the "Please wait" window stays open until then,
    // and DriveChosen follows. Otherwise the tree stands when BuildDriveTree returns.
    void SetTreeBuiltLater(bool later) { treeBuiltLater_ = later; }
    void DriveTreeBuilt();
    // The "Please wait" window of a drive pick, while the tree is built; null otherwise.
    ProgressSession *Waiting() const { return wait_; }

signals:
    // The owner rebuilds its folder tree for drive: inside the "Please wait" window when
    // the user picked it, without one when the shown drive went away.
    void BuildDriveTree(const quillet::tWindowDriveParameter &drive);
    // The user's pick is built and the waiting window closed: the owner loads the list of
    // the selected folder and takes the focus.
    void DriveChosen(const quillet::tWindowDriveParameter &drive);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void OnActivated(int index);
    void RebuildItems(const DriveTable &table);

    DriveTable drives_;
    DriveListSelection selection_;
    QPointer<QWidget> progressOpener_;
    bool treeBuiltLater_ = false;
    QPointer<ProgressSession> wait_;
    std::optional<tWindowDriveParameter> chosen_;  // the pick whose tree is being built
};

}  // namespace quillet
