#include "ui/CaptionLook.h"

namespace quillet {

namespace {
const QColor white(0xFF, 0xFF, 0xFF);
const QColor blue(0x00, 0x00, 0xFF);
const QColor aqua(0x00, 0xFF, 0xFF);
const QColor lime(0x00, 0xFF, 0x00);
const QColor yellow(0xFF, 0xFF, 0x00);
const QString times = QStringLiteral("Times New Roman");

CaptionLook Look(int pixels, bool bold, bool italic, QColor fontColour, QColor startColour)
{
    return CaptionLook{PixelFont(times, pixels, bold, italic), fontColour, startColour};
}
}  // namespace

QFont PixelFont(const QString &family, int pixels, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont BaseFont() { return PixelFont(QStringLiteral("MS Sans Serif"), 11); }

namespace CaptionLooks {
CaptionLook MainWindow() { return Look(21, false, false, white, blue); }
CaptionLook Viewer() { return Look(19, false, true, aqua, blue); }
CaptionLook KeyboardShortcuts() { return Look(19, false, true, aqua, blue); }
CaptionLook Options() { return Look(19, false, true, lime, blue); }
CaptionLook Statistics() { return Look(19, false, false, aqua, blue); }
CaptionLook StatisticsByFolders() { return Look(19, false, false, lime, blue); }
CaptionLook FolderChooser() { return Look(19, true, false, white, blue); }
CaptionLook MessageWindow() { return Look(19, true, false, yellow, aqua); }
CaptionLook About() { return Look(19, true, false, white, lime); }
CaptionLook QrPicture() { return Look(16, false, false, white, lime); }
}  // namespace CaptionLooks

}  // namespace quillet
