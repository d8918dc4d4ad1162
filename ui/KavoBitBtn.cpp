#include "ui/KavoBitBtn.h"

#include "ui/Glyphs.h"
#include "ui/Hints.h"

namespace quillet {

TKavoBitBtn::TKavoBitBtn(QWidget *parent) : TKavoBitBtn(QString(), parent) {}

TKavoBitBtn::TKavoBitBtn(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setBackgroundRole(QPalette::Button);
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
    const QColor red(0xFF, 0x00, 0x00), fuchsia(0xFF, 0x00, 0xFF);
    const QColor green(0x00, 0x80, 0x00), teal(0x00, 0x80, 0x80);
    switch (role) {
    case ButtonRole::Close:
        button->setFontColor(red);
        button->setFontColorMove(fuchsia);
        break;
    case ButtonRole::Confirm:
        button->setFontColor(green);
        button->setFontColorMove(teal);
        break;
    case ButtonRole::Other:
        button->setFontColorMove(teal);
        break;
    }
    button->setFontStyleMove({});
    button->setCursor(Qt::PointingHandCursor);
    if (glyphKind >= 0)
        button->setIcon(LoadButtonGlyph(glyphKind));
    if (!caption.isNull())
        button->setText(caption);
    if (!hint.isNull())
        SetHint(button, hint);
}

}  // namespace quillet
