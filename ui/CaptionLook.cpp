/*
 * Builds each window's caption look from one helper that fixes the family to Times New Roman. Only
 * the pixel size, bold, italic, text colour and gradient start colour vary from window to window.
 * BaseFont gives the windows' common body font.
 */
#include "ui/CaptionLook.h"

namespace quillet {

namespace {
using colours::Aqua;
using colours::Blue;
using colours::Lime;
using colours::White;
using colours::Yellow;

// Bundles a Times New Roman pixel font with the caption's text colour and the colour the bar's
// gradient starts from.
CaptionLook Look(int pixels, bool bold, bool italic, QColor fontColour, QColor startColour)
{
    return CaptionLook{PixelFont(family::TimesNewRoman, pixels, bold, italic), fontColour, startColour};
}
}  // namespace

QFont BaseFont() { return PixelFont(family::MsSansSerif, 11); }

namespace CaptionLooks {
// The main window has the largest caption at 21 pixels; the others use 19, apart from the QR
// picture at 16.
CaptionLook MainWindow() { return Look(21, false, false, White, Blue); }
CaptionLook Viewer() { return Look(19, false, true, Aqua, Blue); }
CaptionLook KeyboardShortcuts() { return Look(19, false, true, Aqua, Blue); }
CaptionLook Options() { return Look(19, false, true, Lime, Blue); }
CaptionLook Statistics() { return Look(19, false, false, Aqua, Blue); }
CaptionLook StatisticsByFolders() { return Look(19, false, false, Lime, Blue); }
CaptionLook FolderChooser() { return Look(19, true, false, White, Blue); }
// The message window and About use a different gradient start colour from the others, which start
// from blue.
CaptionLook MessageWindow() { return Look(19, true, false, Yellow, Aqua); }
CaptionLook About() { return Look(19, true, false, White, Lime); }
CaptionLook QrPicture() { return Look(16, false, false, White, Lime); }
}  // namespace CaptionLooks

}  // namespace quillet
