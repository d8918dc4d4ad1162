/*
 * Builds the viewer's text table once and composes the texts of its status line from it.
 */
#include "core/viewer/ViewerTexts.h"

namespace quillet {

const ViewerTextTable &ViewerTexts()
{
    static const ViewerTextTable table{
        {"View image file", "Просмотр файла изображения"},
        {"Image", "Изображение"},
        {"Width", "Ширина"},
        {"Height", "Высота"},
        {"Source file not found", "Исходный файл не найден"},
    };
    return table;
}

QString ViewerSizeHint(int languageIndex)
{
    const ViewerTextTable &texts = ViewerTexts();
    // With index 0 this gives " Image:  Width  x  Height |". The trailing bar makes it a tooltip
    // only.
    return QLatin1String(" ") + texts.imageWord[languageIndex] + QLatin1String(":  ") + texts.widthWord[languageIndex]
           + QLatin1String("  x  ") + texts.heightWord[languageIndex] + QLatin1String(" |");
}

QString ViewerSizeText(const ImageSize &size)
{
    // A width of 640 and a height of 480 give "640x480".
    return QStringLiteral("%1x%2").arg(size.Width).arg(size.Height);
}

QString ViewerPathHint(const QString &path, const QString &shownText)
{
    // An exact match means the label shows the whole path, so there is no hint. Otherwise the path
    // becomes " /a/b.png |", a tooltip only.
    if (shownText == path)
        return QString();
    return QLatin1String(" ") + path + QLatin1String(" |");
}

}  // namespace quillet
