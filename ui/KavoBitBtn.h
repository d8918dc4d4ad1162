#pragma once
// A push button with a glyph whose font takes another colour and style while the mouse
// is over it, and gets the previous ones back when the mouse leaves.

#include <QColor>
#include <QPushButton>

#include "ui/FontStyle.h"
#include "ui/HoverFont.h"

namespace quillet {

class TKavoBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor FontColorMove READ FontColorMove WRITE setFontColorMove)

public:
    explicit TKavoBitBtn(QWidget *parent = nullptr);
    TKavoBitBtn(const QString &text, QWidget *parent = nullptr);

    QColor FontColorMove() const { return hover_.Colour; }
    void setFontColorMove(const QColor &colour);
    FontStyles FontStyleMove() const { return hover_.Style; }
    void setFontStyleMove(FontStyles style);

    // The font colour (the button text colour of the palette) and the font style.
    QColor fontColor() const;
    void setFontColor(const QColor &colour);
    FontStyles fontStyle() const { return FontStyleOf(font()); }
    void setFontStyle(FontStyles style);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    HoverFont hover_;
};

// The roles of standard buttons, which decide the colours they wear.
enum class ButtonRole {
    Close,     // Close, Cancel, No: red, hover fuchsia
    Confirm,   // OK, Yes, Continue, Set: green, hover teal
    Other,     // information, report ...: hover teal
};

// Gives a standard button its role's colours, its glyph (a ButtonGlyphKind, or -1 for
// none), the hand cursor, its caption and its hint.
void SetUpStandardButton(TKavoBitBtn *button, ButtonRole role, int glyphKind,
                         const QString &caption = QString(), const QString &hint = QString());

}  // namespace quillet
