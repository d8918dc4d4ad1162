#pragma once
// The main window's menu pictures (ImageMenu): 16 x 16 images drawn by the program
// itself, shared by the main menu, the toolbar, the context menus and other windows'
// buttons, each known by its index.

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "core/menus/MenuImageIndex.h"

namespace quillet {

inline constexpr int MenuImageSize = 16;

// The picture at index, 16 x 16 (with a 32 x 32 rendering for high-density screens);
// an empty icon for an index out of range.
QIcon MenuImage(int index);
// The 16 x 16 picture alone, transparent where nothing is drawn.
QPixmap MenuImagePixmap(int index);

}  // namespace quillet
