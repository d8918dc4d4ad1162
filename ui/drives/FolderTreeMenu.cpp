/*
 * Builds the tree's two-command context menu and keeps its captions and hints in step with the
 * interface language. It also shows the waiting window whenever the tree reports through its
 * BusyHook that it is busy. The object is a child of the tree, so both are destroyed together.
 */
#include "ui/drives/FolderTreeMenu.h"

#include <QMenu>

#include "core/commands/CommandTable.h"
#include "core/text/Language.h"
#include "ui/Hints.h"
#include "ui/menus/ImageMenu.h"
#include "ui/menus/PopupMenuPainter.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/tree/KavoTreeView.h"

namespace quillet {

namespace {

QAction *AddCommandItem(QMenu *menu, CommandId id)
{
    const CommandEntry &command = CommandOf(id);
    // The caption stays empty here; SetCommandTexts fills it now and again after each language
    // change.
    QAction *item = menu->addAction(MenuImage(command.picture), QString());
    item->setObjectName(QString::fromLatin1(command.name));
    return item;
}

void SetCommandTexts(QAction *action, CommandId id)
{
    const CommandEntry &command = CommandOf(id);
    action->setText(command.caption.text());
    SetHint(action, command.hint.text());
}

}  // namespace

FolderTreeMenu::FolderTreeMenu(TKavoTreeView *tree, QWidget *progressOpener)
    : QObject(tree), tree_(tree), progressOpener_(progressOpener)
{
    pmTreeView = new QMenu(tree);
    pmTreeView->setObjectName(QStringLiteral("pmTreeView"));
    pmOpenFolder = AddCommandItem(pmTreeView, CommandId::OpenFolder);
    pmPropertiesDir = AddCommandItem(pmTreeView, CommandId::PropertiesDir);
    // Drawn like the image list's menu: white strip, aqua highlight.
    AttachPopupPainter(pmTreeView);
    connect(pmOpenFolder, &QAction::triggered, this, &FolderTreeMenu::OpenFolderRequested);
    connect(pmPropertiesDir, &QAction::triggered, this, &FolderTreeMenu::FolderPropertiesRequested);
    ApplyTexts();
    connect(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged, this, &FolderTreeMenu::ApplyTexts);

    connect(tree, &TKavoTreeView::NodeMenuRequested, this,
            [this](QTreeWidgetItem *, const QPoint &globalPos) { pmTreeView->popup(globalPos); });
    // Assigning the hook replaces any earlier BusyHook of the tree, so the FolderTreeMenu made
    // last for a tree is the one that receives its busy calls.
    tree->BusyHook = [this](bool busy) { SetBusy(busy); };
}

void FolderTreeMenu::ApplyTexts()
{
    SetCommandTexts(pmOpenFolder, CommandId::OpenFolder);
    SetCommandTexts(pmPropertiesDir, CommandId::PropertiesDir);
}

void FolderTreeMenu::SetBusy(bool busy)
{
    // Any open waiting window closes first. wait_ is a QPointer, so it is null when no window is
    // open or the window was destroyed elsewhere, and deleting null does nothing. A busy call made
    // while already busy therefore replaces the window.
    delete wait_;
    if (busy) {
        wait_ = new ProgressSession(progressOpener_ ? progressOpener_.data() : tree_->window(), pmPleaseWait, 100,
                                    QString(), true);
        wait_->setParent(this);
    }
}

}  // namespace quillet
