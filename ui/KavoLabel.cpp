#include "ui/KavoLabel.h"

#include <QMouseEvent>

namespace quillet {

TKavoLabel::TKavoLabel(QWidget *parent) : TKavoLabel(QString(), parent) {}

TKavoLabel::TKavoLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // No background of its own: the parent's colour shows through.
    setAutoFillBackground(false);
    setForegroundRole(QPalette::WindowText);
    fontStyleMove_ = FontStyleOf(font());
    update();
}

void TKavoLabel::setFontColorMove(const QColor &colour)
{
    fontColorMove_ = colour;
    update();
}

void TKavoLabel::setFontStyleMove(FontStyles style)
{
    fontStyleMove_ = style;
    update();
}

QColor TKavoLabel::fontColor() const { return palette().color(QPalette::Active, QPalette::WindowText); }

void TKavoLabel::setFontColor(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::WindowText, colour);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    setPalette(colours);
}

void TKavoLabel::setFontStyle(FontStyles style) { setFont(WithFontStyle(font(), style)); }

// Neither handler tests the enabled state: a disabled label takes the hover look too.
void TKavoLabel::enterEvent(QEnterEvent *)
{
    savedColor_ = fontColor();
    setFontColor(fontColorMove_);
    savedStyle_ = fontStyle();
    setFontStyle(fontStyleMove_);
}

void TKavoLabel::leaveEvent(QEvent *)
{
    setFontColor(savedColor_);
    setFontStyle(savedStyle_);
}

void TKavoLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace quillet
