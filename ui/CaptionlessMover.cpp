/*
 * Lets a window without a caption bar be dragged by any point of it. An event filter watches the
 * window and its children. A left press records the grab offset and sets a move cursor, each move
 * follows the mouse, and the release restores the cursor and pulls the window back into its work
 * area.
 */
#include "ui/CaptionlessMover.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

#include "ui/WindowKit.h"

namespace quillet {

CaptionlessMover::CaptionlessMover(QWidget *window) : QObject(window), window_(window)
{
    // Child widgets receive the mouse events first, so each one is filtered too. Children created
    // after construction are not watched.
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool CaptionlessMover::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // An event that a control ignores reaches its parent as well: count it once.
        if (mouse->button() != Qt::LeftButton || dragging_)
            break;
        // One override cursor is pushed per drag; the release pops it, so pushes and pops stay
        // paired.
        QGuiApplication::setOverrideCursor(MoveCursor());
        dragging_ = true;
        // Keeps the grab point under the cursor: pressing at (500, 300) on a window at (400, 200)
        // gives an offset of (100, 100).
        pressOffset_ = mouse->globalPosition().toPoint() - window_->pos();
        break;
    }
    case QEvent::MouseMove:
        if (dragging_)
            window_->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - pressOffset_);
        break;
    case QEvent::MouseButtonRelease:
        // Only a left release ends a drag; releasing another button leaves it running.
        if (!dragging_ || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        dragging_ = false;
        // Back to the window's own resting cursor.
        QGuiApplication::restoreOverrideCursor();
        {
            // Uses the frame geometry, so the whole frame is kept inside the work area.
            const QRect frame = window_->frameGeometry();
            window_->move(KeepInsideWorkArea(WorkAreaOf(window_), frame.left(), frame.top(), frame.width(),
                                             frame.height()));
        }
        break;
    default:
        break;
    }
    return false;  // the controls still get their clicks
}

}  // namespace quillet
