#pragma once
// Where windows go: in the work area, centred over the window that opened them, and
// pulled back into the work area after the user moved them. Pure integer arithmetic;
// the work area is passed in so that the rules can be checked without a screen.

#include <QPoint>
#include <QRect>

namespace quillet {

// One enumeration for both directions. Horizontal placing understands centre, left and
// right; vertical placing understands centre, top and bottom.
enum WindowPlace : int { wpCentre = 0, wpLeft = 1, wpTop = 2, wpRight = 3, wpBottom = 4 };

// The frame of the window that opens a dialog; height comes before width.
struct OwnerFrame {
    int Left = 0;
    int Top = 0;
    int Height = 0;
    int Width = 0;
};

// The work area's width and height double as its right and bottom coordinates, counted
// from the screen's origin. With the panel at the bottom or on the right they agree.

// Left and top of a width x height window placed in the work area.
QPoint PlaceInWorkArea(const QRect &workArea, int width, int height, WindowPlace horizontal,
                       WindowPlace vertical);

// Left and top of a width x height window centred over its owner; a window larger than
// its owner in either direction (and a centred position of -1) is placed in the work area
// instead. The result over the owner is not clipped to the work area.
QPoint CentreOverOwner(const QRect &workArea, const OwnerFrame &owner, int width, int height,
                       WindowPlace horizontal = wpCentre, WindowPlace vertical = wpCentre);

// Left and top after a move has ended: a window hanging over the left or top edge snaps
// to it, one hanging over the right or bottom edge snaps so that its edge lies on the
// work area's width or height (a margin of one pixel). Never negative.
QPoint KeepInsideWorkArea(const QRect &workArea, int left, int top, int width, int height);

// The size windows add to their height and width for a border of the given width:
// 2 x (width - 1), never negative.
int BorderExtraForBorderWidth(int borderWidth);

}  // namespace quillet
