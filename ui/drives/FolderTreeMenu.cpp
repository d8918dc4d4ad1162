#include "ui/drives/FolderTreeMenu.h"

#include <QMenu>

#include "core/text/Language.h"
#include "core/text/MainWindowTexts.h"
#include "ui/Hints.h"
#include "ui/menus/ImageMenu.h"
#include "ui/menus/PopupMenuPainter.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/tree/KavoTreeView.h"

namespace quillet {

namespace {

void SetCommandTexts(QAction *action)
{
    if (const CommandTexts *texts = MainWindowTexts().command(action->objectName())) {
        action->setText(texts->caption.text());
        SetHint(action, texts->hint.text());
    }
}

}  // namespace

FolderTreeMenu::FolderTreeMenu(TKavoTreeView *tree, QWidget *progressOpener)
    : QObject(tree), tree_(tree), progressOpener_(progressOpener)
{
    pmTreeView = new QMenu(tree);
    pmTreeView->setObjectName(QStringLiteral("pmTreeView"));
    pmOpenFolder = pmTreeView->addAction(MenuImage(miOpenFolder), QString());
    pmOpenFolder->setObjectName(QStringLiteral("pmOpenFolder"));
    pmPropertiesDir = pmTreeView->addAction(MenuImage(miProperties), QString());
    pmPropertiesDir->setObjectName(QStringLiteral("pmPropertiesDir"));
    // Drawn like the image list's menu: white strip, aqua highlight.
    AttachPopupPainter(pmTreeView);
    connect(pmOpenFolder, &QAction::triggered, this, &FolderTreeMenu::OpenFolderRequested);
    connect(pmPropertiesDir, &QAction::triggered, this, &FolderTreeMenu::FolderPropertiesRequested);
    ApplyTexts();
    connect(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged, this, &FolderTreeMenu::ApplyTexts);

    connect(tree, &TKavoTreeView::NodeMenuRequested, this,
            [this](QTreeWidgetItem *, const QPoint &globalPos) { pmTreeView->popup(globalPos); });
    tree->BusyHook = [this](bool busy) { SetBusy(busy); };
}

void FolderTreeMenu::ApplyTexts()
{
    SetCommandTexts(pmOpenFolder);
    SetCommandTexts(pmPropertiesDir);
}

void FolderTreeMenu::SetBusy(bool busy)
{
    if (busy)
        OpenProgress(progressOpener_ ? progressOpener_.data() : tree_->window(), pmPleaseWait, 100, QString(), true);
    else
        CloseProgress();
}

}  // namespace quillet
