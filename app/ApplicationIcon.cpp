/*
 * Supplies the program's icon: the current window icon with a themed or style fallback, an
 * installer for the window icon, and a square pixmap drawn from the first.
 */
#include "app/ApplicationIcon.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include "ui/GradientCaption.h"

namespace quillet {

QIcon ApplicationIcon()
{
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("image-x-generic"),
                                QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return icon;
}

void InstallApplicationIcon()
{
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillet"), ProgramPicture()));
}

QPixmap ApplicationIconPicture(int size)
{
    const QIcon icon = ApplicationIcon();
    // Take the largest picture the icon has and stretch it, so a small icon still fills.
    QList<QSize> sizes = icon.availableSizes();
    // Only a candidate wider than the requested size replaces it. For 64 with sizes 16, 48 and
    // 256, the 256 picture is taken and shrunk; with none wider, 64 itself goes to pixmap().
    QSize best(size, size);
    for (const QSize &candidate : sizes) {
        if (candidate.width() > best.width())
            best = candidate;
    }
    return icon.pixmap(best).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace quillet
