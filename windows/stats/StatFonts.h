#pragma once
// Fonts given in points and the named colours of the statistics windows.

#include <QColor>
#include <QFont>
#include <QString>

#include "ui/CaptionLook.h"

namespace quillet::statfonts {

// A font of the given point size on a 96-pixel-per-inch screen, as the windows were drawn.
inline QFont PointFont(const char *family, int points, bool bold = false)
{
    return PixelFont(QString::fromLatin1(family), (points * 96 + 36) / 72, bold);
}

inline const QColor purple{0x80, 0x00, 0x80};
inline const QColor maroon{0x80, 0x00, 0x00};
inline const QColor navy{0x00, 0x00, 0x80};
inline const QColor blue{0x00, 0x00, 0xFF};
inline const QColor red{0xFF, 0x00, 0x00};
inline const QColor olive{0x80, 0x80, 0x00};
inline const QColor teal{0x00, 0x80, 0x80};
inline const QColor infoBackground{0xFF, 0xFF, 0xE1};  // clInfoBk

}  // namespace quillet::statfonts
