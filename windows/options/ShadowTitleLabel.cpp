/*
 * Draws the label's text twice, first in the shadow colour shifted by shadowOffset and then in the
 * palette's window-text colour, and grows both size hints by that offset so the shifted copy fits.
 */
#include "windows/options/ShadowTitleLabel.h"

#include <QPainter>

namespace quillet {

namespace {
constexpr int shadowOffset = 1;
}

ShadowTitleLabel::ShadowTitleLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void ShadowTitleLabel::setShadowColour(const QColor &colour)
{
    shadowColour_ = colour;
    update();
}

QSize ShadowTitleLabel::sizeHint() const { return QLabel::sizeHint() + QSize(shadowOffset, shadowOffset); }

QSize ShadowTitleLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(shadowOffset, shadowOffset);
}

void ShadowTitleLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    // Shrunk by the offset at right and bottom, so the shifted copy stays within the contents.
    const QRect area = contentsRect().adjusted(0, 0, -shadowOffset, -shadowOffset);
    p.setPen(shadowColour_);
    p.drawText(area.translated(shadowOffset, shadowOffset), int(alignment()), text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(area, int(alignment()), text());
}

}  // namespace quillet
