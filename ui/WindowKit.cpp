/*
 * Shared window helpers: the About hook caller, a border allowance computed once, the work area
 * with its fallbacks, an owner's frame and the move cursor.
 */
#include "ui/WindowKit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/cursors/CursorSlots.h"

namespace quillet {

std::function<void()> AboutHook;

void CallAboutHook()
{
    if (AboutHook)
        AboutHook();
}

int BorderExtra()
{
    static const int extra = BorderExtraForBorderWidth(FrameBorderWidth);
    return extra;
}

QRect WorkAreaOf(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the work area falls back to a 1024 by 768 rectangle at the origin.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

OwnerFrame OwnerFrameOf(const QWidget *owner)
{
    if (!owner)
        return OwnerFrame{-1, -1, -1, -1};
    const QRect frame = owner->frameGeometry();
    return OwnerFrame{frame.left(), frame.top(), frame.height(), frame.width()};
}

QCursor MoveCursor() { return CursorSlot(csMove); }

}  // namespace quillet
