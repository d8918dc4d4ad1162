#pragma once
// Small routines that every window of the program shares: the border allowance, the
// work area, the About hook and the cursor shown while a window is dragged.

#include <QCursor>
#include <QRect>
#include <functional>

#include "core/window/WindowPlacement.h"

class QWidget;

namespace quillet {

// Width of the border that our own window frame draws around every captioned window.
constexpr int FrameBorderWidth = 3;

// What windows whose size the program sets add to their height and width.
int BorderExtra();

// The work area of the screen that shows `widget` (the primary screen without one).
QRect WorkAreaOf(const QWidget *widget = nullptr);

// The frame of `owner` as a dialog's OwnerFrame; no owner gives -1 in every field.
OwnerFrame OwnerFrameOf(const QWidget *owner);

// System-menu command of the "&About..." entry, the same in both languages.
constexpr int cmAbout = 2024;

// Opens the About window. Empty until the main window sets it; every window that offers
// the About window calls it through CallAboutHook.
extern std::function<void()> AboutHook;
void CallAboutHook();

// The cursor shown while a window without caption is dragged.
QCursor MoveCursor();

}  // namespace quillet
