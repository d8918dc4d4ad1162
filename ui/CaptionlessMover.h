#pragma once
// Moves a window that has no caption bar when it is dragged by its background or any of
// its child controls, and pulls it back into the work area when the drag ends.

#include <QObject>
#include <QPoint>

class QWidget;

namespace quillet {

class CaptionlessMover : public QObject {
    Q_OBJECT

public:
    // Watches `window` and every child it has now; `window` owns the mover.
    explicit CaptionlessMover(QWidget *window);

    bool isDragging() const { return dragging_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    bool dragging_ = false;
    QPoint pressOffset_;  // from the window's top left to the mouse
};

}  // namespace quillet
