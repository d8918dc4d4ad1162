#pragma once
// The main window's menu pictures (ImageMenu): 16 x 16 images drawn by the program
// itself, shared by the main menu, the toolbar, the context menus and other windows'
// buttons, each known by its index.

#include <functional>

#include <QIcon>
#include <QPixmap>
#include <QString>

class QAction;

namespace quillet {

enum MenuImageIndex : int {
    miExit = 0,
    miHelp = 1,
    miKeyboard = 2,
    miAbout = 3,
    miOptions = 4,
    miLanguage = 5,
    miReload = 6,
    miViewing = 7,
    miUnsorted = 8,
    miReverse = 9,
    miStatistics = 10,
    miCopy = 11,
    miReport = 12,
    miProperties = 13,
    miSave = 14,
    miPrint = 15,
    miOpenFolder = 16,
    miSelectAll = 17,
    miSortExt = 18,
    miSortWidth = 19,
    miSortHeight = 20,
    miSortName = 21,
    miEnglish = 22,
    miRussian = 23,
};
inline constexpr int MenuImageCount = 24;
inline constexpr int MenuImageSize = 16;

// The picture at index, 16 x 16 (with a 32 x 32 rendering for high-density screens);
// an empty icon for an index out of range.
QIcon MenuImage(int index);
// The 16 x 16 picture alone, transparent where nothing is drawn.
QPixmap MenuImagePixmap(int index);

// The picture of a command by its object name ("mnCopyFile", "pmOpenFolder", ...);
// -1 for a command without one (the menu-bar items, for instance).
int CommandImageIndex(const QString &commandName);

// Gives every command that has a picture its icon; lookup finds a command by its name
// and may return nullptr for a command the window lacks.
void ApplyMenuImages(const std::function<QAction *(const QString &)> &lookup);

}  // namespace quillet
