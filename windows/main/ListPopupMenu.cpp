/*
 * Builds the image list's context menu from the ListPopupCommands table, one item per entry, and
 * wires each item to trigger the main window's action for the same command, found through the
 * lookup. Captions and hints are filled now and again on each language switch. On a right press
 * over a list with a selection, each item's visibility is set from its command's enabling rule and
 * its enabled state from the main action; then the menu opens at the press.
 */
#include "windows/main/ListPopupMenu.h"

#include <QAction>
#include <QMenu>

#include "core/text/Language.h"
#include "ui/Hints.h"
#include "ui/menus/ImageMenu.h"
#include "ui/menus/PopupMenuPainter.h"
#include "windows/main/ImageListView.h"

namespace quillet {

ListPopupMenu::ListPopupMenu(ImageListView *list, CommandLookup commands)
    : QObject(list), list_(list), commands_(std::move(commands))
{
    pmListView = new QMenu(list);
    pmListView->setObjectName(QStringLiteral("pmListView"));
    for (const CommandItem &entry : ListPopupCommands()) {
        if (entry.separatorBefore)
            pmListView->addSeparator();
        const CommandId id = entry.command;
        // The caption starts empty; ApplyTexts, called at the end of the constructor, fills it.
        QAction *item = pmListView->addAction(MenuImage(CommandOf(id).picture), QString());
        item->setObjectName(QString::fromLatin1(entry.name));
        connect(item, &QAction::triggered, this, [this, id] {
            // If there is no lookup, or it returns no action, the item does nothing when chosen.
            if (QAction *action = commands_ ? commands_(id) : nullptr)
                action->trigger();
        });
        items_.append({item, id});
    }
    // Gives null for a command that has no entry in the table, so the named item pointers can stay
    // null.
    const auto itemOf = [this](CommandId id) {
        for (const auto &[item, command] : items_)
            if (command == id)
                return item;
        return static_cast<QAction *>(nullptr);
    };
    pmViewing = itemOf(CommandId::Viewing);
    pmViewingWith = itemOf(CommandId::ViewingWith);
    pmSelectAll = itemOf(CommandId::SelectAll);
    pmCopyFile = itemOf(CommandId::CopyFile);
    pmPropertiesFile = itemOf(CommandId::Properties);
    // Both separators stay, as in the full menu, whatever items are hidden.
    pmListView->setSeparatorsCollapsible(false);
    AttachPopupPainter(pmListView);

    ApplyTexts();
    connect(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged, this, &ListPopupMenu::ApplyTexts);
    // The list's own context-menu event opens nothing: the menu comes from the press.
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(list, &ImageListView::MouseDown, this, &ListPopupMenu::ListViewMouseDown);
}

void ListPopupMenu::ApplyTexts()
{
    for (const auto &[item, id] : items_) {
        item->setText(CommandOf(id).caption.text());
        SetHint(item, CommandOf(id).hint.text());
    }
}

void ListPopupMenu::ShowItemsFor(const ListState &list)
{
    for (const auto &[item, id] : items_) {
        item->setVisible(ListAllows(CommandOf(id).enabling, list));
        // An item whose command cannot run now is shown disabled rather than doing nothing.
        const QAction *action = commands_ ? commands_(id) : nullptr;
        // A null lookup result also leaves the item disabled.
        item->setEnabled(action && action->isEnabled());
    }
}

bool ListPopupMenu::ListViewMouseDown(Qt::MouseButton button, const QPoint &viewportPosition)
{
    if (button != Qt::RightButton)
        return false;
    const ListState list = list_->State();
    // With nothing selected the menu stays closed and false is returned.
    if (list.selected == 0)
        return false;
    ShowItemsFor(list);
    // popup takes screen coordinates; the point is also kept for ListPopupPoint.
    listPopupPoint_ = list_->viewport()->mapToGlobal(viewportPosition);
    pmListView->popup(listPopupPoint_);
    return true;
}

}  // namespace quillet
