#pragma once
// The hover look that the program's buttons and clickable labels share: while the mouse
// is over the control its font takes another colour and style, and gets back on leaving
// the ones it had on entering.

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "ui/FontStyle.h"

namespace quillet {

// The font colour of a control: the colour of role in the active palette group.
inline QColor FontColourOf(const QWidget &control, QPalette::ColorRole role)
{
    return control.palette().color(QPalette::Active, role);
}

// Sets the font colour in the active and inactive groups; the disabled group keeps its
// grey, as disabled controls always show.
inline void SetFontColourOf(QWidget &control, QPalette::ColorRole role, const QColor &colour)
{
    QPalette colours = control.palette();
    colours.setColor(QPalette::Active, role, colour);
    colours.setColor(QPalette::Inactive, role, colour);
    control.setPalette(colours);
}

// The hover colour and style of a control, and what its font was when the mouse entered.
// Control offers fontColor, setFontColor, fontStyle and setFontStyle. Neither step tests
// the enabled state: a disabled control takes the hover look too.
class HoverFont {
public:
    QColor Colour{0xFF, 0xFF, 0xFF};
    FontStyles Style;

    template <typename Control>
    void enter(Control &control)
    {
        savedColour_ = control.fontColor();
        control.setFontColor(Colour);
        savedStyle_ = control.fontStyle();
        control.setFontStyle(Style);
    }

    template <typename Control>
    void leave(Control &control) const
    {
        control.setFontColor(savedColour_);
        control.setFontStyle(savedStyle_);
    }

private:
    // Black and plain until the mouse first enters: a leave with no enter before it
    // gives black with no style.
    QColor savedColour_{0, 0, 0};
    FontStyles savedStyle_;
};

}  // namespace quillet
