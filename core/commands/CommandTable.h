#pragma once
// Every command of the main window, once: its name, its texts in both languages, its
// shortcuts, its picture and when it is enabled. The menu bar, the list and tree popups,
// the toolbar and the keyboard window are all built from this table.

#include <span>

#include <QKeyCombination>
#include <QList>
#include <QString>

#include "core/commands/CommandState.h"
#include "core/menus/MenuImageIndex.h"
#include "core/text/BilingualText.h"

namespace quillet {

// In menu order: each menu-bar menu, then its items.
enum class CommandId : int {
    File, CopyFile, Properties, Exit,
    Images, Viewing, ViewingWith, Statistics, StatisticsDirs, SelectAll, Reload,
    Sorting, SortExt, SortWidth, SortHeight, SortName, Unsorted, SortReverse,
    Tools, Language, English, Russian, Options,
    Help, FirstAid, Keyboard, About,
    // The folder tree's popup.
    OpenFolder, PropertiesDir,
};
inline constexpr int CommandCount = int(CommandId::PropertiesDir) + 1;

// Where a command stands.
enum class CommandPlace {
    MenuBar,    // a menu of the bar
    Menu,       // an item of `parent`
    TreePopup,  // the folder tree's popup
};

struct CommandEntry {
    CommandId id;
    const char *name;  // the object name: "mnCopyFile", "pmOpenFolder", ...
    CommandPlace place;
    CommandId parent;  // the menu of a Menu item
    bool separatorBefore;
    BilingualText caption;
    BilingualText hint;  // the status line's; empty for none
    QList<QKeyCombination> shortcuts;  // the first is the one shown; all of them work
    MenuImageIndex picture;
    CommandEnabling enabling;  // when it can run: see CommandEnabled
    int tag;  // the sort key of a sort command, the language of a language item; else -1
};

// Every command, in CommandId order.
std::span<const CommandEntry> Commands();
const CommandEntry &CommandOf(CommandId id);

// Whether a command can run in this state, by its rule. The menu bar's items, the popups'
// items and the toolbar buttons of a command all follow this answer.
bool CommandEnabled(CommandId id, const CommandState &state);

// An item of a popup or the toolbar that runs a command.
struct CommandItem {
    CommandId command;
    const char *name;  // its own object name
    bool separatorBefore;
};
// The image list's popup, pmListView, in its order.
std::span<const CommandItem> ListPopupCommands();

// The toolbar buttons of the English page in order (the Russian page repeats them),
// with their captions and tooltips; the texts of a button are fixed per page.
struct ToolbarButton {
    CommandId command;
    const char *name;     // "btnExit"; the pages add "_E" and "_R"
    BilingualText hint;   // a tooltip only: it ends in " |"
};
std::span<const ToolbarButton> ToolbarButtons();

// A shortcut as the keyboard window writes it: "Shift+Ctrl+F", "Alt+Enter", "F5".
QString ShortcutText(QKeyCombination key);

}  // namespace quillet
