/*
 * Turns a window's size and a placement choice into its top-left corner. CentreOverOwner falls
 * back to PlaceInWorkArea when the window does not fit over its owner. KeepInsideWorkArea pulls a
 * moved window back inside the work area. The work-area results never go below zero.
 */
#include "core/window/WindowPlacement.h"

namespace quillet {

QPoint PlaceInWorkArea(const QRect &workArea, int width, int height, WindowPlace horizontal,
                       WindowPlace vertical)
{
    const int areaRight = workArea.width();
    const int areaBottom = workArea.height();

    int left = 0;
    switch (horizontal) {
    // Example: an area 1024 wide and a window 300 wide give left = 362.
    case wpCentre: left = (areaRight - width) / 2; break;  // C++ division truncates toward zero
    case wpLeft: left = workArea.left(); break;
    case wpRight: left = areaRight - width; break;
    // Any other value, such as wpTop or wpBottom used horizontally, leaves left at 0.
    default: break;
    }
    // A result left of zero or past the right edge, as with a window wider than the area, falls
    // back to 0.
    if (left < 0 || left > areaRight)
        left = 0;

    int top = 0;
    switch (vertical) {
    case wpCentre: top = (areaBottom - height) / 2; break;
    case wpTop: top = workArea.top(); break;
    case wpBottom: top = areaBottom - height; break;
    default: break;
    }
    if (top < 0 || top > areaBottom)
        top = 0;

    return QPoint(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

QPoint CentreOverOwner(const QRect &workArea, const OwnerFrame &owner, int width, int height,
                       WindowPlace horizontal, WindowPlace vertical)
{
    int left = -1;
    int top = -1;
    // The owner must be at least as large as the window in both directions. Example: an owner of
    // 800x600 at (100,50) and a window of 400x300 give (300,200).
    if (owner.Height >= height && owner.Width >= width) {
        left = (owner.Width - width) / 2 + owner.Left;
        top = (owner.Height - height) / 2 + owner.Top;
    }
    if (left == -1 || top == -1)
        return PlaceInWorkArea(workArea, width, height, horizontal, vertical);
    return QPoint(left, top);
}

QPoint KeepInsideWorkArea(const QRect &workArea, int left, int top, int width, int height)
{
    // Every test looks at the position that was passed in, so a window wider than the
    // work area ends with the right-edge rule.
    QPoint result(left, top);
    if (left < workArea.left() + 1)
        result.setX(workArea.left());
    if (top < workArea.top() + 1)
        result.setY(workArea.top());
    // Example: area width 1024, left 900 and window width 200 make x = 824.
    if (workArea.width() - 1 < left + width)
        result.setX(workArea.width() - width);
    if (workArea.height() - 1 < top + height)
        result.setY(workArea.height() - height);
    if (result.x() < 0)
        result.setX(0);
    if (result.y() < 0)
        result.setY(0);
    return result;
}

int BorderExtraForBorderWidth(int borderWidth)
{
    // Example: a border of 3 gives 4, and a border of 0 or 1 gives 0.
    const int extra = 2 * (borderWidth - 1);
    return extra < 0 ? 0 : extra;
}

}  // namespace quillet
