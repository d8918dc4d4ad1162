#pragma once
// A label whose text casts a shadow: drawn once in the shadow colour, shifted down and
// to the right, then in its own colour on top. Titles of several windows use it.

#include <QColor>
#include <QLabel>

#include "ui/Look.h"

namespace quillet {

class ShadowLabel : public QLabel {
    Q_OBJECT

public:
    explicit ShadowLabel(QWidget *parent = nullptr);

    QColor shadowColour() const { return shadowColour_; }
    void setShadowColour(const QColor &colour);
    int shadowSize() const { return shadowSize_; }
    void setShadowSize(int pixels);
    // The text's own colour (the palette's window text).
    void setTextColour(const QColor &colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor shadowColour_{colours::Gray};
    int shadowSize_ = 1;
};

}  // namespace quillet
