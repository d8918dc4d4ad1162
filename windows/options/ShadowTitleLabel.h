#pragma once
// A title whose text has a shadow: the text is drawn once in the shadow colour, one
// pixel down and right, and once in its own colour on top.

#include <QColor>
#include <QLabel>

namespace quillet {

class ShadowTitleLabel : public QLabel {
    Q_OBJECT

public:
    explicit ShadowTitleLabel(QWidget *parent = nullptr);

    QColor shadowColour() const { return shadowColour_; }
    void setShadowColour(const QColor &colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor shadowColour_{0xFF, 0xFF, 0xFF};
};

}  // namespace quillet
