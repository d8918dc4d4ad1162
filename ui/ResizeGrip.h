#pragma once
// The size grip at the right end of a status line or button row (imgResize): shows the
// size-grip picture and resizes its window from the lower right corner.

#include <QLabel>

namespace quillet {

class ResizeGrip : public QLabel {
    Q_OBJECT

public:
    explicit ResizeGrip(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

}  // namespace quillet
