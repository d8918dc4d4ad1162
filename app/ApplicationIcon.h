#pragma once
// The program's icon: the application's window icon when one is set, otherwise the
// desktop's picture icon.

#include <QIcon>

namespace quillet {

QIcon ApplicationIcon();

// The icon stretched into a square picture of `size` pixels, as the splash and the
// already-running notice show it.
QPixmap ApplicationIconPicture(int size);

}  // namespace quillet
