// The main window opening a given folder and file: the start folder of the command line
// and the folders that later copies hand over.

#include <QItemSelectionModel>
#include <QTimer>

#include "core/chooser/ChooserRules.h"
#include "platform/icons/IconTable.h"
#include "ui/drives/KavoDriveBox.h"
#include "ui/tree/KavoTreeView.h"
#include "windows/main/ImageListView.h"
#include "windows/mainwindow/TfrmQuillet.h"

namespace quillet {

void TfrmQuillet::ShowPlace(const std::string &folder, const std::string &fileName, std::function<void()> then)
{
    if (!windowActivated_) {
        startFolder_ = folder;
        startFile_ = fileName;
        return;
    }
    if (loading_ || (TreeView_->Reading() && !TreeView_->OpeningPath())) {
        // A folder handed over while the tree changes waits for the change to end; one
        // handed over while the tree opens an earlier one takes its place.
        QTimer::singleShot(200, this, [this, folder, fileName, then] { ShowPlace(folder, fileName, then); });
        return;
    }
    const int driveIndex = DriveOfFolder(cmbDrive->Drives(), folder);
    if (driveIndex < 0) {
        if (!TreeView_->topLevelItem(0) && cmbDrive->ShownDrive())
            ShowDriveTree(cmbDrive->ShownDrive()->RootPath, then);
        else if (then)
            then();
        return;
    }
    const tWindowDriveParameter drive = cmbDrive->Drives()[std::size_t(driveIndex)];
    if (cmbDrive->ShowDriveItem(driveIndex) || !TreeView_->topLevelItem(0)) {
        ShowDriveTree(drive.RootPath, IconTable::Instance().Icon(DriveIconIndexOf(drive)),
                      [this, folder, fileName, then] { ShowPlaceInTree(folder, fileName, then); });
        return;
    }
    ShowPlaceInTree(folder, fileName, then);
}

void TfrmQuillet::ShowPlaceInTree(const std::string &folder, const std::string &fileName,
                                  const std::function<void()> &then)
{
    // Down the tree as far as the folders lead, the folders above the place opening as
    // each level's folders come from the tree's job.
    TreeView_->OpenPath(folder, [this, fileName, then](QTreeWidgetItem *node) {
        if (!node) {
            if (then)
                then();
            return;
        }
        // The bold mark moves from the current node, which a collapse may have dropped.
        if (!TreeView_->CurrentNode())
            TreeView_->SetCurrentNode(TreeView_->topLevelItem(0));
        if (node != TreeView_->CurrentNode()) {
            if (TreeView_->currentItem() == node)
                TreeViewChange(node);
            else
                TreeView_->setCurrentItem(node);  // loads the list
        }
        TreeView_->scrollToItem(node);

        const std::string path = fileName.empty() ? std::string() : TKavoTreeView::NodePath(node, true) + fileName;
        auto finish = [this, path, then] {
            if (!path.empty())
                SelectListedFile(path);
            if (then)
                then();
        };
        // The file's row comes with the list.
        if (LoadRunning())
            connect(this, &TfrmQuillet::loadFinished, this, finish, Qt::SingleShotConnection);
        else
            finish();
    });
}

void TfrmQuillet::SelectListedFile(const std::string &path)
{
    const ImageListModel &model = ListView_->Model();
    for (int row = 0; row < model.RowCountOfList(); ++row) {
        if (model.FilePath(row) != path)
            continue;
        const QModelIndex index = model.index(row, 0);
        ListView_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ListView_->scrollTo(index);
        ListView_->setFocus();
        break;
    }
}

}  // namespace quillet
