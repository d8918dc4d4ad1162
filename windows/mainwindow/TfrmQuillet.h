#pragma once
// The main window: toolbar pages for both languages, the folder side (drive box, folder
// tree, filter box), the image list, and the status line that shows either the hint
// under the mouse or the number of listed files. It wires the commands to the list
// model, the sort rules and the other windows; the loading and sorting themselves live
// in the list model and in core/.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/ImageGroups.h"
#include "core/jobs/Job.h"
#include "core/commands/CommandTable.h"
#include <QPointer>

#include "core/volumes/DriveTable.h"
#include "platform/volumes/Volumes.h"
#include "ui/KavoWindow.h"
#include "ui/progress/KavoFormProgress.h"

class QAction;
class QComboBox;
class QIcon;
class QItemSelection;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
class QVariantAnimation;

namespace quillet {

class FolderTreeMenu;
class ImageListView;
class KavoDriveBox;
class ListPopupMenu;
class MountWatcher;
class QuickViewToggle;
class TfrmKavoViewImg;
class TKavoTreeView;

class TfrmQuillet : public KavoWindow {
    Q_OBJECT

public:
    // sources: where the drive list reads the volumes (tests give their own home folder).
    explicit TfrmQuillet(const VolumeSources &sources = {}, QWidget *parent = nullptr);
    ~TfrmQuillet() override;

    // The folder of the list, always ending with "/"; empty before the first load.
    const std::string &CurrentFolder() const { return currentFolder_; }
    // The file of the single selected row as the file system spells it, or empty; set
    // by UpdateSelectedFile.
    const std::string &CurrentFile() const { return currentFile_; }
    bool WindowActivated() const { return windowActivated_; }
    bool Loading() const { return loading_; }
    // Totals of the last load.
    const GroupCountArray &GroupCounts() const;
    const std::array<std::uint64_t, SizeClassCount> &SizeClassCounts() const;

    // Rebuilds the list for CurrentFolder and the filter: empties it at once, then the
    // rows come from a job in batches; loadFinished tells when the list stands.
    void LoadImageList();
    // Ends a load that is still running; none of its rows reach the list any more.
    void CancelLoad();
    // Whether a load is running.
    bool LoadRunning() const { return loadJob_ != nullptr; }
    Job *LoadJob() const { return loadJob_; }
    // Enables the commands from the row count and the selection.
    void UpdateCommands();
    // CurrentFile := the single selected row's file, else empty.
    void UpdateSelectedFile();
    // What the commands were last enabled from.
    const CommandState &CurrentCommandState() const { return commandState_; }

    // Shows the folder tree of the volume at rootPath, its folders read on a job; once it
    // stands, its root is selected (which loads the list) and then runs.
    void ShowDriveTree(const std::string &rootPath, const QIcon &rootIcon, std::function<void()> then = {});
    void ShowDriveTree(const std::string &rootPath, std::function<void()> then = {});  // home drive's icon
    // Opens folder (absolute, ending with "/") in the tree and the list and selects the
    // file fileName of it when one is given (once the list stands); then runs when the
    // place is shown. Before the first activation it only notes the place, which that
    // activation then opens instead of the home drive's root.
    void ShowPlace(const std::string &folder, const std::string &fileName = {}, std::function<void()> then = {});
    // The language menu: switches, saves the choice, and every window re-applies its texts.
    void LanguageClick(int language);

    // Asks before Escape closes the window; ConfirmExit by default.
    std::function<bool(QWidget *)> ExitQuestion;

    // The action of a command: its menu item, its shortcuts and its enabled state;
    // nullptr for the folder tree's popup items, which the tree's menu holds.
    QAction *Command(CommandId id) const { return commands_[std::size_t(id)]; }
    ImageListView *ListView() const { return ListView_; }
    TKavoTreeView *TreeView() const { return TreeView_; }
    QComboBox *FilterBox() const { return cmbFilter; }
    KavoDriveBox *DriveBox() const { return cmbDrive; }
    MountWatcher *Mounts() const { return drives_; }
    TfrmKavoViewImg *Viewer() const { return frmKavoViewImg; }
    QuickViewToggle *QuickView() const { return quickView_; }
    QLabel *TotalLabel() const { return lblTotal; }
    QLabel *HintLabel() const { return lblHint; }
    QStackedWidget *StatusBarPages() const { return nbStatusBar; }
    QStackedWidget *ToolbarPages() const { return Notebook; }

    void ApplyTexts() override;

signals:
    // The first activation is over: the tree stands and the list is loaded.
    void firstActivated();
    // A load ended: completed (also an empty list), or cancelled by another load.
    void loadFinished(bool completed);

protected:
    void escapePressed() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetUpControls();
    void CreateMenus();
    void ConnectCommand(QAction *action, CommandId id);
    void CreateToolbar();
    void CreateLeftPane();
    void CreateStatusBar();
    void CreateDriveBox(QWidget *pane);
    void DriveChosen();
    void DriveTreeBuilt();
    // ShowPlace once the drive's tree stands.
    void ShowPlaceInTree(const std::string &folder, const std::string &fileName, const std::function<void()> &then);
    void SelectListedFile(const std::string &path);
    void FormActivate();

    void TreeViewChange(QTreeWidgetItem *node);
    void cmbFilterChange();
    // The filter box's kind items after item 0: the kinds listed under the "More kinds"
    // option, which it takes into kinds_.
    void FillFilterKinds();
    void ListViewSelectionChanged(const QItemSelection &selected);
    void UpdateStatisticsDirs();
    void mnSelectAllClick();
    void CopySelected();
    void SortByKey(int key);
    void mnUnsortedClick();
    void mnSort_ReverseClick();
    void RunSort(const std::function<void()> &sort);
    void UpdateSortCommands();
    // Enables every command, popup item and toolbar button from commandState_.
    void ApplyCommandState();
    void ShowStatusHint(const QString &text);
    void mnOptionsClick();

    // Widgets, named as the window's parts are named everywhere in the program.
    QMenuBar *MainMenu = nullptr;
    QWidget *pnlToolbar = nullptr;
    QStackedWidget *Notebook = nullptr;
    QToolButton *btnExit_E = nullptr, *btnCopy_E = nullptr, *btnView_E = nullptr;
    QToolButton *btnExit_R = nullptr, *btnCopy_R = nullptr, *btnView_R = nullptr;
    QWidget *PageControlPanel = nullptr;
    QSplitter *Splitter = nullptr;
    QWidget *pnlLeft = nullptr;
    KavoDriveBox *cmbDrive = nullptr;
    TKavoTreeView *TreeView_ = nullptr;
    FolderTreeMenu *treeMenu_ = nullptr;
    QWidget *pnlFilter = nullptr;
    QComboBox *cmbFilter = nullptr;
    ImageListView *ListView_ = nullptr;
    ListPopupMenu *listMenu_ = nullptr;
    QWidget *pnlStatusBar = nullptr;
    QStackedWidget *nbStatusBar = nullptr;
    QLabel *lblHint = nullptr;
    QLabel *lblTotalTitle = nullptr;
    QLabel *lblTotal = nullptr;

    // The viewer lives as long as this window; the toolbar toggle shows and hides it.
    TfrmKavoViewImg *frmKavoViewImg = nullptr;
    QuickViewToggle *quickView_ = nullptr;

    MountWatcher *drives_ = nullptr;
    // The control that had the focus last: focusing the window itself goes back to it.
    QPointer<QWidget> lastFocus_;
    QVariantAnimation *fade_ = nullptr;
    bool fadeFinished_ = false;

    std::string currentFolder_;
    std::string startFolder_, startFile_;
    std::string currentFile_;
    CommandState commandState_;
    std::array<QAction *, CommandCount> commands_{};
    bool windowActivated_ = false;
    KindSet kinds_;  // the kinds the filter box and the listing were made with
    bool loading_ = false;
    // The running load, its progress window, and whether its end sorts the rows.
    QPointer<Job> loadJob_;
    QPointer<ProgressSession> loadProgress_;
    bool sortAfterLoad_ = false;
    std::function<void()> treeBuilt_;  // what runs once the drive's tree stands
    QPointer<Job> scanJob_;            // the statistics-by-folders scan while it runs
    bool leftWidthSet_ = false;
};

}  // namespace quillet
