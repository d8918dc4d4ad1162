/*
 * A 16 by 16 label showing the size-grip bitmap that resizes its top-level window from the lower
 * right corner. Inside a KavoWindow, the press, move and release events drive that frame's
 * beginResize, dragResize and endResize in that order. In any other window the press hands the
 * whole drag to the platform's system resize, and move and release then do nothing.
 */
#include "ui/ResizeGrip.h"

#include <QMouseEvent>
#include <QWindow>

#include "ui/Glyphs.h"
#include "ui/KavoWindow.h"

namespace quillet {

ResizeGrip::ResizeGrip(QWidget *parent) : QLabel(parent)
{
    setFixedSize(16, 16);
    setCursor(Qt::SizeFDiagCursor);
    LoadSystemBitmap(this, sbSize);
}

void ResizeGrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (auto *frame = qobject_cast<KavoWindow *>(window()))
        frame->beginResize(Qt::RightEdge | Qt::BottomEdge, event->globalPosition().toPoint());
    else if (window()->windowHandle())
        window()->windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
}

void ResizeGrip::mouseMoveEvent(QMouseEvent *event)
{
    if (auto *frame = qobject_cast<KavoWindow *>(window()))
        frame->dragResize(event->globalPosition().toPoint());
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent *)
{
    if (auto *frame = qobject_cast<KavoWindow *>(window()))
        frame->endResize();
}

}  // namespace quillet
