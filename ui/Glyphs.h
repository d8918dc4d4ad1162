#pragma once
// Pictures the windows share: the glyphs of the standard buttons and the small system
// pictures (caption buttons, size grip), all drawn by the program itself.

#include <QIcon>
#include <QPixmap>

class QLabel;

namespace quillet {

enum ButtonGlyphKind : int {
    bgAbort = 0,   // every Close button: a red cross
    bgAll = 1,
    bgCancel = 2,  // Cancel buttons
    bgClose = 3,
    bgHelp = 4,
    bgIgnore = 5,
    bgNo = 6,
    bgOk = 7,      // OK buttons
    bgRetry = 8,
    bgYes = 9,     // Yes buttons
};

// The glyph of a standard button with its normal and disabled pictures (16 x 16).
// An unknown kind gives an empty icon.
QIcon LoadButtonGlyph(int kind);

// The system pictures by kind: 0 close, 15/16 minimize (up/down), 17/18 maximize,
// 19/20 restore, 21 the size grip. Other kinds up to 25 exist but have no picture;
// kinds outside 0..25 are not defined. Both give a null pixmap.
enum SystemBitmapKind : int {
    sbClose = 0, sbReduce = 15, sbReduceDown = 16, sbZoom = 17, sbZoomDown = 18,
    sbRestore = 19, sbRestoreDown = 20, sbSize = 21,
};
QPixmap SystemBitmap(int kind);

// A caption-bar button (sbClose, sbReduce, sbZoom, sbRestore), raised or pushed in.
QPixmap CaptionButtonBitmap(int kind, bool down);

// Puts the system picture of `kind` into `image`.
void LoadSystemBitmap(QLabel *image, int kind);

}  // namespace quillet
