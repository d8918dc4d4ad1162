#pragma once
// The caption bar that every captioned window draws itself: a gradient from the
// window's start colour, the window's icon, its title, and the border buttons.

#include <QIcon>
#include <QWidget>

#include "ui/CaptionLook.h"

class QAbstractButton;

namespace quillet {

// The program's own little picture: the icon of windows that carry none of their own,
// and the window icon where the desktop's icon theme has no "quillet".
QIcon ProgramPicture();

class GradientCaption : public QWidget {
    Q_OBJECT

public:
    explicit GradientCaption(const CaptionLook &look, QWidget *parent = nullptr);

    CaptionLook look() const { return look_; }
    void setLook(const CaptionLook &look);
    QString text() const { return text_; }
    void setText(const QString &text);
    void setIcon(const QIcon &icon);

    // Which border buttons show, and whether the close button works.
    void setBorderButtons(bool minimize, bool maximize, bool close);
    void setCloseEnabled(bool enabled);
    void setMaximized(bool maximized);
    void setActive(bool active);

    QRect iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width the bar needs to show text whole between its icon and its buttons.
    int widthToShow(const QString &text) const;

signals:
    void systemMenuRequested(const QPoint &globalPos);
    void doubleClicked();
    void minimizeClicked();
    void maximizeClicked();
    void closeClicked();
    void moveFinished();  // the user dragged the window by the bar and let go

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void placeButtons();

    CaptionLook look_;
    QString text_;
    QIcon icon_;
    bool active_ = true;
    bool dragging_ = false;
    bool moved_ = false;
    QPoint dragOffset_;  // from the window's top left to the mouse
    QAbstractButton *minimizeButton_;
    QAbstractButton *maximizeButton_;
    QAbstractButton *closeButton_;
};

}  // namespace quillet
