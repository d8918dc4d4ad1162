#include "ui/KavoBitBtn.h"

#include "ui/Glyphs.h"
#include "ui/Hints.h"

namespace quillet {

TKavoBitBtn::TKavoBitBtn(QWidget *parent) : TKavoBitBtn(QString(), parent) {}

TKavoBitBtn::TKavoBitBtn(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setBackgroundRole(QPalette::Button);
    fontStyleMove_ = FontStyleOf(font());
    update();
}

void TKavoBitBtn::setFontColorMove(const QColor &colour)
{
    fontColorMove_ = colour;
    update();
}

void TKavoBitBtn::setFontStyleMove(FontStyles style)
{
    fontStyleMove_ = style;
    update();
}

QColor TKavoBitBtn::fontColor() const { return palette().color(QPalette::Active, QPalette::ButtonText); }

void TKavoBitBtn::setFontColor(const QColor &colour)
{
    // The disabled look keeps its grey text, as disabled buttons always show.
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::ButtonText, colour);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    setPalette(colours);
}

void TKavoBitBtn::setFontStyle(FontStyles style) { setFont(WithFontStyle(font(), style)); }

// Neither handler tests the enabled state: a disabled button takes the hover look too.
void TKavoBitBtn::enterEvent(QEnterEvent *)
{
    savedColor_ = fontColor();
    setFontColor(fontColorMove_);
    savedStyle_ = fontStyle();
    setFontStyle(fontStyleMove_);
}

void TKavoBitBtn::leaveEvent(QEvent *)
{
    setFontColor(savedColor_);
    setFontStyle(savedStyle_);
}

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
