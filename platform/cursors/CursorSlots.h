#pragma once
// The program's own mouse cursors, kept in numbered slots. Windows give a widget a slot
// number; animated slots keep changing the widget's cursor (or the screen cursor) on a
// timer. The screen cursor is the application's override cursor: it shows over every
// widget until it is set back to 0.

#include <QCursor>
#include <QList>

class QWidget;

namespace quillet {

enum CursorSlotNumber : int {
    csDefault = 0,          // no cursor of our own: the widget's parent's, or the system's
    csArrow3D = 1,          // window backgrounds and panels
    csHand3D = 2,           // buttons and clickable labels
    csWait = 3,             // animated; the splash and the already-running notice
    csSizeHorizontal = 5,   // animated
    csMove = 6,             // animated; while a captionless window is dragged
    csImageView = 7,        // the viewer's picture when it can be dragged (open hand)
    csImageMove = 8,        // the viewer's picture while it is dragged (closed hand)
    csHandPoint = -21,      // the platform's own pointing hand
};

// Loads every slot. Runs by itself on first use; calling it early moves the work to
// start-up. Needs a QGuiApplication.
void RegisterCursors();

// Gives everything back at shutdown: stops the animations, removes the screen cursor
// set here and frees the slots. Widgets keep the cursor they show. The slots are also
// freed when the application object is destroyed; a later use registers them again.
void ReleaseCursors();

// The cursor of a slot; for an animated slot its frame shown now. Slot 0 and slots that
// hold nothing give the standard arrow.
QCursor CursorSlot(int slot);

// Every frame of a slot as stored (one for a static slot).
QList<QCursor> CursorSlotFrames(int slot);

bool IsAnimatedCursorSlot(int slot);

// Gives the widget the slot's cursor; 0 unsets it, so that it shows its parent's.
// An animated slot keeps playing on the widget until the widget gets another cursor,
// by this function or by QWidget::setCursor, or is destroyed.
void SetWidgetCursor(QWidget *widget, int slot);

// The screen cursor: a slot shown over all widgets, or 0 for none.
void SetScreenCursor(int slot);
int ScreenCursor();

// Sets the screen cursor and remembers the one before, which the matching pop restores.
void PushScreenCursor(int slot);
void PopScreenCursor();

}  // namespace quillet
