/*
 * Builds a clickable label on QLabel. The constructors set the hand cursor, leave the background
 * unfilled and record the font's current style as the hover style. The setters store the hover
 * colour and style in hover_ and repaint. The enter and leave events hand the label to hover_, and
 * a left-button release inside an enabled label emits clicked.
 */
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
    // Until setFontStyleMove is called, the hover style equals the style of the font the label was
    // built with.
    hover_.Style = FontStyleOf(font());
    update();
}

void TKavoLabel::setFontColorMove(const QColor &colour)
{
    hover_.Colour = colour;
    update();
}

void TKavoLabel::setFontStyleMove(FontStyles style)
{
    hover_.Style = style;
    update();
}

QColor TKavoLabel::fontColor() const { return FontColourOf(*this, QPalette::WindowText); }

void TKavoLabel::setFontColor(const QColor &colour) { SetFontColourOf(*this, QPalette::WindowText, colour); }

void TKavoLabel::setFontStyle(FontStyles style) { setFont(WithFontStyle(font(), style)); }

void TKavoLabel::enterEvent(QEnterEvent *) { hover_.enter(*this); }

void TKavoLabel::leaveEvent(QEvent *) { hover_.leave(*this); }

void TKavoLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Testing the release point against rect() means a press dragged off the label and released
    // outside it emits nothing.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace quillet
