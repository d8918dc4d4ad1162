/*
 * Paints a caption bar and turns mouse input on it into window moves and signals. The bar fills
 * itself with a horizontal gradient from the look's start colour to a fixed end colour, then
 * paints the icon at the left and the elided title between icon and buttons. Up to three
 * CaptionButton children sit at the right; placeButtons positions them whenever their visibility
 * or the bar's width changes, and paintEvent and widthToShow read those positions to fit the text.
 * A left press starts a drag that moves the top-level window until release, while right clicks and
 * clicks on the icon ask for the system menu.
 */
#include "ui/GradientCaption.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "ui/Glyphs.h"
#include "ui/Look.h"

namespace quillet {

namespace {

constexpr int iconSize = 16;
constexpr int margin = 3;
// The right end of the gradient: the classic light caption blue, or grey when inactive.
const QColor activeEnd = colours::GradientActiveCaption;
const QColor inactiveEnd = colours::GradientInactiveCaption;

// A button with no style of its own: it paints the caption bitmap for its kind, pushed in while
// held down, at the fixed 16 x 14 size of that bitmap.
class CaptionButton : public QAbstractButton {
public:
    CaptionButton(int kind, QWidget *parent) : QAbstractButton(parent), kind_(kind)
    {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(16, 14);
    }
    void setKind(int kind)
    {
        kind_ = kind;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, CaptionButtonBitmap(kind_, isDown()));
        // A translucent wash of the face colour over the picture area dims it when disabled.
        if (!isEnabled())
            p.fillRect(QRect(3, 2, 10, 10), QColor(0xD4, 0xD0, 0xC8, 170));
    }

private:
    int kind_;
};

// Interpolates each channel linearly: share 0 gives a, share 1 gives b, 0.6 lies 60 percent of the
// way to b; the result is opaque whatever the inputs' alpha.
QColor Mix(const QColor &a, const QColor &b, qreal share)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share,
                            a.greenF() + (b.greenF() - a.greenF()) * share,
                            a.blueF() + (b.blueF() - a.blueF()) * share);
}

}  // namespace

QIcon ProgramPicture()
{
    // Drawn on a 16-unit grid at each size, so a window list or a task bar gets a sharp
    // picture too.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling by size / 16 lets one set of 16-unit coordinates serve every size: at 64 each
        // unit is 4 pixels.
        p.scale(size / 16.0, size / 16.0);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(QColor(0x80, 0xC8, 0xFF));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x90, 0x20));
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(6.5, 7), QPointF(9, 10), QPointF(11, 8), QPointF(14, 13)}));
        p.setBrush(QColor(0xFF, 0xD0, 0x00));
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        // The painter must finish with the pixmap before it is added to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

GradientCaption::GradientCaption(const CaptionLook &look, QWidget *parent)
    : QWidget(parent),
      look_(look),
      minimizeButton_(new CaptionButton(sbReduce, this)),
      maximizeButton_(new CaptionButton(sbZoom, this)),
      closeButton_(new CaptionButton(sbClose, this))
{
    // paintEvent fills the whole rectangle with the gradient, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(minimizeButton_, &QAbstractButton::clicked, this, &GradientCaption::minimizeClicked);
    connect(maximizeButton_, &QAbstractButton::clicked, this, &GradientCaption::maximizeClicked);
    connect(closeButton_, &QAbstractButton::clicked, this, &GradientCaption::closeClicked);
    // A new bar shows only the close button.
    setBorderButtons(false, false, true);
}

void GradientCaption::setLook(const CaptionLook &look)
{
    look_ = look;
    // The font sets the height in sizeHint, so layouts must be told it may have changed.
    updateGeometry();
    update();
}

void GradientCaption::setText(const QString &text)
{
    text_ = text;
    update();
}

void GradientCaption::setIcon(const QIcon &icon)
{
    icon_ = icon;
    update();
}

void GradientCaption::setBorderButtons(bool minimize, bool maximize, bool close)
{
    minimizeButton_->setVisible(minimize);
    maximizeButton_->setVisible(maximize);
    closeButton_->setVisible(close);
    placeButtons();
    update();
}

void GradientCaption::setCloseEnabled(bool enabled) { closeButton_->setEnabled(enabled); }

void GradientCaption::setMaximized(bool maximized)
{
    // The cast holds because the constructor always makes this button a CaptionButton.
    static_cast<CaptionButton *>(maximizeButton_)->setKind(maximized ? sbRestore : sbZoom);
}

void GradientCaption::setActive(bool active)
{
    active_ = active;
    update();
}

QRect GradientCaption::iconRect() const
{
    return QRect(margin, (height() - iconSize) / 2, iconSize, iconSize);
}

QSize GradientCaption::sizeHint() const
{
    const int textHeight = QFontMetrics(look_.font).height();
    // The height is the larger of the icon plus 4 and the text plus 4: a font height of 15 gives
    // max(20, 19) = 20.
    return QSize(200, qMax(iconSize + 4, textHeight + 4));
}

QSize GradientCaption::minimumSizeHint() const { return QSize(iconSize + 2 * margin, sizeHint().height()); }

int GradientCaption::widthToShow(const QString &text) const
{
    // As paintEvent and placeButtons lay the bar out.
    int buttons = 0;
    for (const QAbstractButton *button : {minimizeButton_, maximizeButton_, closeButton_})
        if (!button->isHidden())
            buttons += button->width() + 2;
    // iconRect().right() is margin + iconSize - 1 = 18; the gaps of 6 and 4 are those paintEvent
    // leaves around the text, and each visible button counts its width plus 2.
    return iconRect().right() + 6 + QFontMetrics(look_.font).horizontalAdvance(text) + 4 + buttons + margin;
}

void GradientCaption::placeButtons()
{
    // Buttons are placed from the right edge leftwards: close first, then maximize, then minimize,
    // with a gap of 2 only after close; top centres the 14-unit buttons, so a height of 20 gives
    // 3.
    int right = width() - margin;
    const int top = (height() - 14) / 2;
    if (!closeButton_->isHidden()) {
        right -= closeButton_->width();
        closeButton_->move(right, top);
        right -= 2;
    }
    for (QAbstractButton *button : {maximizeButton_, minimizeButton_}) {
        if (button->isHidden())
            continue;
        right -= button->width();
        button->move(right, top);
    }
}

void GradientCaption::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Button positions depend on the width, so they are placed again after every resize.
    placeButtons();
}

void GradientCaption::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Inactive, the start colour is pulled 60 percent of the way toward grey and the end colour
    // switches to the inactive one.
    const QColor start = active_ ? look_.startColour : Mix(look_.startColour, colours::Gray, 0.6);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, active_ ? activeEnd : inactiveEnd);
    p.fillRect(rect(), gradient);

    // The caption's own icon comes first, then the window's icon, then the program picture.
    const QIcon icon = !icon_.isNull() ? icon_
                       : !window()->windowIcon().isNull() ? window()->windowIcon()
                                                          : ProgramPicture();
    icon.paint(&p, iconRect());

    int textRight = width() - margin;
    // The text stops 4 units left of the leftmost visible button, or at the right margin when no
    // button shows.
    for (const QAbstractButton *button : {minimizeButton_, maximizeButton_, closeButton_})
        if (!button->isHidden())
            textRight = qMin(textRight, button->x() - 4);
    const int textLeft = iconRect().right() + 6;
    // qMax keeps the width from going negative when the bar is narrower than its icon and buttons.
    const QRect textRect(textLeft, 0, qMax(0, textRight - textLeft), height());
    p.setFont(look_.font);
    p.setPen(active_ ? look_.fontColour : Mix(look_.fontColour, QColor(0xD0, 0xD0, 0xD0), 0.5));
    const QString shown = QFontMetrics(look_.font).elidedText(text_, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void GradientCaption::mousePressEvent(QMouseEvent *event)
{
    // A right click anywhere on the bar asks for the system menu at the cursor.
    if (event->button() == Qt::RightButton) {
        emit systemMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A left click on the icon, enlarged by 2 on each side, asks for the menu under the bar's left
    // end instead of starting a drag.
    if (iconRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
        emit systemMenuRequested(mapToGlobal(QPoint(0, height())));
        return;
    }
    // A maximized window is not dragged.
    if (window()->isMaximized())
        return;
    dragging_ = true;
    moved_ = false;
    // Keeping the cursor's offset from the window's corner lets mouseMoveEvent hold the same point
    // of the window under the cursor.
    dragOffset_ = event->globalPosition().toPoint() - window()->pos();
}

void GradientCaption::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    window()->move(event->globalPosition().toPoint() - dragOffset_);
    moved_ = true;
}

void GradientCaption::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    // moveFinished is emitted only if the mouse moved during the press, so a plain click emits
    // nothing.
    if (moved_)
        emit moveFinished();
}

void GradientCaption::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click never maximises or restores; the window decides what it does.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

}  // namespace quillet
