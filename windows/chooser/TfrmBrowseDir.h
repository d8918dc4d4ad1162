#pragma once
// The folder chooser: a drive box and a folder tree of its own, an edit field with the
// chosen path, OK and Close. A typed path is checked, a missing folder is created with
// its parents when the user agrees. The dialog reads the mount table itself and follows
// volumes that come and go while it is open.

#include <cstdint>
#include <string>

#include "core/volumes/DriveTable.h"
#include "platform/volumes/Volumes.h"
#include "ui/KavoWindow.h"

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidgetItem;

namespace quillet {

class KavoDriveBox;
class MountWatcher;
class ResizeGrip;
class TKavoBitBtn;
class TKavoTreeView;

// Left, top, height and width of the chooser at its last accepted close in this run;
// left -1 centres it over its owner.
struct ChooserBounds {
    int Left = -1;
    int Top = -1;
    int Height = 333;
    int Width = 444;
};
ChooserBounds &RememberedChooserBounds();

class TfrmBrowseDir : public KavoWindow {
    Q_OBJECT

public:
    // folder: the folder to open at (used when it exists); prompt: the title line.
    TfrmBrowseDir(const OwnerFrame &owner, const std::string &folder, std::uint32_t excludeAttributes,
                  const QString &prompt, const VolumeSources &sources = {}, QWidget *parent = nullptr);
    ~TfrmBrowseDir() override;

    void ApplyTexts() override;

    // The accepted folder, with a trailing "/".
    const std::string &ChosenFolder() const { return chosen_; }
    // The dialog's own reading of the volumes, kept up to date while it is open.
    const DriveTable &Drives() const;

    // Whether the tree stands at the initial folder, its path in the edit field (the
    // folders are read on the tree's job after the window first shows).
    bool TreeShown() const { return activated_; }

    // OK: checks the path, offers to create it, accepts.
    void btnOkClick();
    void btnHelpClick();

    QLabel *lblTitle = nullptr;
    QLineEdit *edPath = nullptr;
    QToolButton *btnHelp = nullptr;
    KavoDriveBox *cmbDrive = nullptr;
    TKavoTreeView *TreeView = nullptr;
    QWidget *pnlButtons_A = nullptr;
    TKavoBitBtn *btnOk_A = nullptr;
    TKavoBitBtn *btnNO_A = nullptr;
    ResizeGrip *imgResize_A = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildTree(const tWindowDriveParameter &drive);
    // Opens the tree down to the initial folder, makes it current, then FirstActivation.
    void ShowInitialFolder();
    void DriveTreeBuilt();
    void MakeCurrent(QTreeWidgetItem *node);
    void TreeViewChange(QTreeWidgetItem *node);
    void FirstActivation();
    void ShowPath(const QString &path);
    void UpdatePathHint(int margin);
    std::string TypedPath() const;

    MountWatcher *watcher_ = nullptr;
    std::string initialFolder_;
    std::uint32_t excludeAttributes_ = 0;
    std::string shownPath_;  // the bytes of the current node's path, as the field shows it
    std::string chosen_;
    bool busy_ = false;
    bool activated_ = false;
    bool shownOnce_ = false;
};

// Opens the chooser modally over owner and returns whether a folder was accepted; folder
// is the folder to open at and receives the chosen one (with a trailing "/"). driveTable
// receives the dialog's reading of the volumes when volumes came or went meanwhile.
bool ChooseFolder(QWidget *owner, DriveTable &driveTable, std::string &folder, std::uint32_t excludeAttributes,
                  const QString &prompt, const VolumeSources &sources = {});

}  // namespace quillet
