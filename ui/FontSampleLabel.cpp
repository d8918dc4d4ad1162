/*
 * Makes labels whose text colour lives in the palette's WindowText role, so LabelColour reads back
 * what ColouredLabel set; FontSampleLabel makes the same label and hides it at once.
 */
#include "ui/FontSampleLabel.h"

#include <QLabel>

namespace quillet {

QLabel *ColouredLabel(QWidget *parent, const QFont &font, const QColor &colour, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // Starts from the label's current palette so that only WindowText changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel *FontSampleLabel(QWidget *parent, const QFont &font, const QColor &colour)
{
    QLabel *label = ColouredLabel(parent, font, colour);
    label->hide();
    return label;
}

QColor LabelColour(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

}  // namespace quillet
