/*
 * Paints the text twice: first in the shadow colour, shifted by shadowSize_ pixels, then in the
 * text colour on top. Every setter asks for a repaint.
 */
#include "ui/progress/ShadowLabel.h"

#include <QPainter>

namespace quillet {

ShadowLabel::ShadowLabel(QWidget *parent) : QWidget(parent) {}

void ShadowLabel::setText(const QString &text)
{
    text_ = text;
    update();
}

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // The area shrinks by the shadow size so the shifted copy still fits. With size 2 on a
    // 100-wide label, the text gets 98 pixels and its shadow ends at the right edge.
    const QRect area = rect().adjusted(0, 0, -shadowSize_, -shadowSize_);
    painter.setPen(shadowColour_);
    painter.drawText(area.translated(shadowSize_, shadowSize_), flags, text_);
    painter.setPen(textColour_);
    painter.drawText(area, flags, text_);
}

}  // namespace quillet
