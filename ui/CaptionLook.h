#pragma once
// The look of each window's caption bar, and the base font of the windows.

#include <QColor>
#include <QFont>

#include "ui/Look.h"

namespace quillet {

struct CaptionLook {
    QFont font;
    QColor fontColour;
    QColor startColour;  // the gradient runs from here to the right end of the bar
};

namespace CaptionLooks {
CaptionLook MainWindow();
CaptionLook Viewer();
CaptionLook KeyboardShortcuts();
CaptionLook Options();
CaptionLook Statistics();
CaptionLook StatisticsByFolders();
CaptionLook FolderChooser();
CaptionLook MessageWindow();
CaptionLook About();
CaptionLook QrPicture();
}  // namespace CaptionLooks

// 11-pixel "MS Sans Serif": the base font of every window.
QFont BaseFont();

}  // namespace quillet
