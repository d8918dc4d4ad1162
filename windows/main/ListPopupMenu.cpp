#include "windows/main/ListPopupMenu.h"

#include <QAction>
#include <QMenu>

#include "core/text/Language.h"
#include "core/text/MainWindowTexts.h"
#include "ui/Hints.h"
#include "ui/menus/ImageMenu.h"
#include "ui/menus/PopupMenuPainter.h"
#include "windows/main/ImageListView.h"

namespace quillet {

ListPopupItems ListPopupItemsFor(std::size_t selectedCount)
{
    ListPopupItems items;
    items.Viewing = selectedCount == 1;
    items.PropertiesFile = selectedCount == 1;
    items.CopyFile = selectedCount >= 1;
    return items;
}

ListPopupMenu::ListPopupMenu(ImageListView *list, CommandLookup commands)
    : QObject(list), list_(list), commands_(std::move(commands))
{
    pmListView = new QMenu(list);
    pmListView->setObjectName(QStringLiteral("pmListView"));
    pmViewing = AddItem("pmViewing", "mnViewing");
    pmViewingWith = AddItem("pmViewingWith", "mnViewingWith");
    pmListView->addSeparator();
    pmSelectAll = AddItem("pmSelectAll", "mnSelectAll");
    pmListView->addSeparator();
    pmCopyFile = AddItem("pmCopyFile", "mnCopyFile");
    pmPropertiesFile = AddItem("pmPropertiesFile", "mnProperties");
    // Both separators stay, as in the full menu, whatever items are hidden.
    pmListView->setSeparatorsCollapsible(false);
    AttachPopupPainter(pmListView);

    ApplyTexts();
    connect(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged, this, &ListPopupMenu::ApplyTexts);
    // The list's own context-menu event opens nothing: the menu comes from the press.
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(list, &ImageListView::MouseDown, this, &ListPopupMenu::ListViewMouseDown);
}

QAction *ListPopupMenu::AddItem(const char *name, const char *command)
{
    QAction *item = pmListView->addAction(MenuImage(CommandImageIndex(QString::fromLatin1(name))), QString());
    item->setObjectName(QString::fromLatin1(name));
    const QString commandName = QString::fromLatin1(command);
    connect(item, &QAction::triggered, this, [this, commandName] {
        if (QAction *action = commands_ ? commands_(commandName) : nullptr)
            action->trigger();
    });
    return item;
}

void ListPopupMenu::ApplyTexts()
{
    for (QAction *item : {pmViewing, pmViewingWith, pmSelectAll, pmCopyFile, pmPropertiesFile}) {
        if (const CommandTexts *texts = MainWindowTexts().command(item->objectName())) {
            item->setText(texts->caption.text());
            SetHint(item, texts->hint.text());
        }
    }
}

void ListPopupMenu::ShowItemsFor(std::size_t selectedCount)
{
    const ListPopupItems shown = ListPopupItemsFor(selectedCount);
    pmViewing->setVisible(shown.Viewing);
    pmViewingWith->setVisible(shown.Viewing);
    pmSelectAll->setVisible(shown.SelectAll);
    pmCopyFile->setVisible(shown.CopyFile);
    pmPropertiesFile->setVisible(shown.PropertiesFile);
    // An item whose command cannot run now is shown disabled rather than doing nothing.
    const std::pair<QAction *, const char *> commands[] = {
        {pmViewing, "mnViewing"}, {pmViewingWith, "mnViewingWith"}, {pmSelectAll, "mnSelectAll"},
        {pmCopyFile, "mnCopyFile"}, {pmPropertiesFile, "mnProperties"}};
    for (const auto &[item, command] : commands) {
        const QAction *action = commands_ ? commands_(QString::fromLatin1(command)) : nullptr;
        item->setEnabled(action && action->isEnabled());
    }
}

bool ListPopupMenu::ListViewMouseDown(Qt::MouseButton button, const QPoint &viewportPosition)
{
    if (button != Qt::RightButton)
        return false;
    const std::size_t selected = list_->SelectedCount();
    if (selected == 0)
        return false;
    ShowItemsFor(selected);
    listPopupPoint_ = list_->viewport()->mapToGlobal(viewportPosition);
    pmListView->popup(listPopupPoint_);
    return true;
}

}  // namespace quillet
