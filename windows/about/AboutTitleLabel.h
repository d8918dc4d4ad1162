#pragma once
// A title label whose text casts a shadow one pixel to the lower right.

#include <QColor>
#include <QLabel>

namespace quillet {

class ShadowTitleLabel : public QLabel {
    Q_OBJECT

public:
    explicit ShadowTitleLabel(QWidget *parent = nullptr);

    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor shadowColor_{0x00, 0xFF, 0xFF};
};

}  // namespace quillet
