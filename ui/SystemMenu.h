#pragma once
// The system menu of our own window frame: its entries, and the two ways windows
// prepare it.

#include <QList>
#include <QString>

#include "ui/WindowKit.h"

class QMenu;

namespace quillet {

enum SystemCommand : int {
    scSeparator = 0,
    scRestore = 1,
    scMove = 2,
    scSize = 3,
    scMinimize = 4,
    scMaximize = 5,
    scClose = 6,
    scAbout = cmAbout,
};

// The standard menu every window starts with: Restore, Move, Size, Minimize, Maximize,
// separator, Close.
QList<SystemCommand> StandardSystemMenu();

// Removes the entry at `position` when there is one.
void DeleteSystemMenuEntry(QList<SystemCommand> &entries, int position);

// Dialogs and the viewer: sizeable windows keep Move, Size, Close, others Move, Close;
// then a separator and "&About...". Positions are deleted as the entries stand now.
QList<SystemCommand> PreparedSystemMenu(QList<SystemCommand> entries, bool sizeable);

// The main window and the folder chooser keep every entry and add a separator and
// "&About...".
QList<SystemCommand> PreparedMainSystemMenu(QList<SystemCommand> entries);

// The text of an entry in the current language ("&About..." is the same in both).
QString SystemCommandText(SystemCommand command);

}  // namespace quillet
