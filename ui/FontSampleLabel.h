#pragma once
// Labels that carry a font and a colour. A window keeps hidden sample labels as the
// templates of what it draws elsewhere (list cells, a report), so that font and colour
// stand in one place.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace quillet {

// A label in font, its text (WindowText) in colour.
QLabel *ColouredLabel(QWidget *parent, const QFont &font, const QColor &colour, const QString &text = {});

// A hidden ColouredLabel: a template, never shown.
QLabel *FontSampleLabel(QWidget *parent, const QFont &font, const QColor &colour);

// The text colour of a label made by either.
QColor LabelColour(const QLabel *label);

}  // namespace quillet
