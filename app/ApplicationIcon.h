#pragma once
// The program's icon: the application's window icon when one is set, otherwise the
// desktop's picture icon.

#include <QIcon>

namespace quillet {

QIcon ApplicationIcon();

// Gives the application its window icon: "quillet" of the desktop's icon theme (the
// installed icons), else the program's own picture. Every window then carries it, and
// X11 window lists see it as _NET_WM_ICON.
void InstallApplicationIcon();

// The icon stretched into a square picture of `size` pixels, as the splash and the
// already-running notice show it.
QPixmap ApplicationIconPicture(int size);

}  // namespace quillet
