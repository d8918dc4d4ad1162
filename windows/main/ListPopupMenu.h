#pragma once
// The image list's context menu, pmListView: view, view with, select all, copy,
// properties. Its items run the main window's commands of the same meaning; an item
// shows when its command's rule allows it for the list as it is at the press. A right press on the list opens it
// when at least one row is selected.

#include <functional>

#include <QObject>
#include <QPoint>

#include "core/commands/CommandTable.h"

class QAction;
class QMenu;

namespace quillet {

class ImageListView;

class ListPopupMenu : public QObject {
    Q_OBJECT

public:
    // The main window's action of a command.
    using CommandLookup = std::function<QAction *(CommandId)>;

    // The menu lives as long as the list.
    ListPopupMenu(ImageListView *list, CommandLookup commands);

    // Captions and hints in the interface language; follows every language change.
    void ApplyTexts();

    // ListViewMouseDown: for the right button with at least one row selected, sets the
    // items for the selection and opens the menu at the press. Returns whether it opened.
    bool ListViewMouseDown(Qt::MouseButton button, const QPoint &viewportPosition);

    // The screen point at which the menu was last opened.
    QPoint ListPopupPoint() const { return listPopupPoint_; }

    QMenu *pmListView = nullptr;
    QAction *pmViewing = nullptr;
    QAction *pmViewingWith = nullptr;
    QAction *pmSelectAll = nullptr;
    QAction *pmCopyFile = nullptr;
    QAction *pmPropertiesFile = nullptr;

private:
    void ShowItemsFor(const ListState &list);

    ImageListView *list_;
    CommandLookup commands_;
    QList<std::pair<QAction *, CommandId>> items_;  // every item and the command it runs
    QPoint listPopupPoint_;
};

}  // namespace quillet
