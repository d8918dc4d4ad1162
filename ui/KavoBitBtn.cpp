/*
 * Implements a push button whose text colour and font style change while the mouse is over it, by
 * handing its own fontColor, setFontColor, fontStyle and setFontStyle to a HoverFont on enter and
 * leave. Colours live in the ButtonText role of the palette, styles in the button's font.
 * SetUpStandardButton gives a button its colours by role, a plain hover style, an optional glyph,
 * caption and hint.
 */
#include "ui/KavoBitBtn.h"

#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/Look.h"

namespace quillet {

TKavoBitBtn::TKavoBitBtn(QWidget *parent) : TKavoBitBtn(QString(), parent) {}

TKavoBitBtn::TKavoBitBtn(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setBackgroundRole(QPalette::Button);
    // The hover style starts as the font's current style, so hovering changes only the colour
    // until setFontStyleMove is called.
    hover_.Style = FontStyleOf(font());
    update();
}

void TKavoBitBtn::setFontColorMove(const QColor &colour)
{
    hover_.Colour = colour;
    update();
}

void TKavoBitBtn::setFontStyleMove(FontStyles style)
{
    hover_.Style = style;
    update();
}

QColor TKavoBitBtn::fontColor() const { return FontColourOf(*this, QPalette::ButtonText); }

void TKavoBitBtn::setFontColor(const QColor &colour) { SetFontColourOf(*this, QPalette::ButtonText, colour); }

void TKavoBitBtn::setFontStyle(FontStyles style) { setFont(WithFontStyle(font(), style)); }

void TKavoBitBtn::enterEvent(QEnterEvent *) { hover_.enter(*this); }

void TKavoBitBtn::leaveEvent(QEvent *) { hover_.leave(*this); }

void SetUpStandardButton(TKavoBitBtn *button, ButtonRole role, int glyphKind, const QString &caption,
                         const QString &hint)
{
    switch (role) {
    case ButtonRole::Close:
        button->setFontColor(colours::Red);
        button->setFontColorMove(colours::Fuchsia);
        break;
    case ButtonRole::Confirm:
        button->setFontColor(colours::Green);
        button->setFontColorMove(colours::Teal);
        break;
    case ButtonRole::Other:
        button->setFontColorMove(colours::Teal);
        break;
    }
    // An empty set means the hovered text loses any bold, italic, underline or strike-out it had.
    button->setFontStyleMove({});
    button->setCursor(Qt::PointingHandCursor);
    // A negative kind leaves the icon alone; a null caption or hint leaves the text or hint alone,
    // while an empty but non-null one replaces it.
    if (glyphKind >= 0)
        button->setIcon(LoadButtonGlyph(glyphKind));
    if (!caption.isNull())
        button->setText(caption);
    if (!hint.isNull())
        SetHint(button, hint);
}

}  // namespace quillet
