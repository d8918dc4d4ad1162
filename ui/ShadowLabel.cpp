/*
 * A QLabel that paints its own text twice, the shadow copy first. Its size hints grow by the
 * shadow offset, so the shifted copy is not cut off.
 */
#include "ui/ShadowLabel.h"

#include <QPainter>

namespace quillet {

ShadowLabel::ShadowLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void ShadowLabel::setShadowColour(const QColor &colour)
{
    shadowColour_ = colour;
    update();
}

void ShadowLabel::setShadowSize(int pixels)
{
    // A negative size becomes 0, which draws the shadow exactly under the text.
    shadowSize_ = qMax(0, pixels);
    updateGeometry();
    update();
}

void ShadowLabel::setTextColour(const QColor &colour)
{
    QPalette look = palette();
    look.setColor(QPalette::WindowText, colour);
    setPalette(look);
}

QSize ShadowLabel::sizeHint() const { return QLabel::sizeHint() + QSize(shadowSize_, shadowSize_); }

QSize ShadowLabel::minimumSizeHint() const { return QLabel::minimumSizeHint() + QSize(shadowSize_, shadowSize_); }

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    // Both copies get the contents rect less the offset. With offset 1, the text sits at the top
    // left and the shadow one pixel lower and to the right, both inside the label.
    const QRect area = contentsRect().adjusted(0, 0, -shadowSize_, -shadowSize_);
    painter.setPen(shadowColour_);
    painter.drawText(area.translated(shadowSize_, shadowSize_), flags, text());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, flags, text());
}

}  // namespace quillet
