#pragma once
// The folder tree's busy sign and context menu. While the tree reads a folder that has
// subfolders, the "Please wait" window shows over the owner; a right press on a node pops
// up pmTreeView, whose two commands act on the current folder (not on the node that was
// clicked): the owner connects their signals.

#include <QObject>
#include <QPointer>

#include "ui/progress/KavoFormProgress.h"

class QAction;
class QMenu;
class QWidget;

namespace quillet {

class TKavoTreeView;

class FolderTreeMenu : public QObject {
    Q_OBJECT

public:
    // progressOpener is the window the waiting window disables (the tree's window when
    // null). The menu lives as long as the tree.
    explicit FolderTreeMenu(TKavoTreeView *tree, QWidget *progressOpener = nullptr);

    // Captions and hints in the interface language; run on every language change.
    void ApplyTexts();

    QMenu *pmTreeView = nullptr;
    QAction *pmOpenFolder = nullptr;
    QAction *pmPropertiesDir = nullptr;

signals:
    void OpenFolderRequested();
    void FolderPropertiesRequested();

private:
    void SetBusy(bool busy);

    TKavoTreeView *tree_;
    QPointer<QWidget> progressOpener_;
    QPointer<ProgressSession> wait_;
};

}  // namespace quillet
