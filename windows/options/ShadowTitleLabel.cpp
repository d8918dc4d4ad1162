#include "windows/options/ShadowLabel.h"

#include <QPainter>

namespace quillet {

namespace {
constexpr int shadowOffset = 1;
}

ShadowLabel::ShadowLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void ShadowLabel::setShadowColour(const QColor &colour)
{
    shadowColour_ = colour;
    update();
}

QSize ShadowLabel::sizeHint() const { return QLabel::sizeHint() + QSize(shadowOffset, shadowOffset); }

QSize ShadowLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(shadowOffset, shadowOffset);
}

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    const QRect area = contentsRect().adjusted(0, 0, -shadowOffset, -shadowOffset);
    p.setPen(shadowColour_);
    p.drawText(area.translated(shadowOffset, shadowOffset), int(alignment()), text());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(area, int(alignment()), text());
}

}  // namespace quillet
