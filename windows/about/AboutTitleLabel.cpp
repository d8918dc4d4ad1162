/*
 * Draws the label's text twice, first in the shadow colour one pixel down and right, then in the
 * foreground colour on top.
 */
#include "windows/about/AboutTitleLabel.h"

#include <QPainter>

namespace quillet {

AboutTitleLabel::AboutTitleLabel(QWidget *parent) : QLabel(parent) {}

void AboutTitleLabel::setShadowColor(const QColor &colour)
{
    shadowColor_ = colour;
    update();
}

void AboutTitleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // One pixel off the right and bottom, so the shifted shadow stays inside the contents.
    const QRect area = contentsRect().adjusted(0, 0, -1, -1);
    painter.setPen(shadowColor_);
    painter.drawText(area.translated(1, 1), int(alignment()), text());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, int(alignment()), text());
}

}  // namespace quillet
