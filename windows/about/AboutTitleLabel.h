#pragma once
// The About window's title: a label whose text casts a shadow one pixel to the lower right.

#include <QColor>
#include <QLabel>

namespace quillet {

class AboutTitleLabel : public QLabel {
    Q_OBJECT

public:
    explicit AboutTitleLabel(QWidget *parent = nullptr);

    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor shadowColor_{0x00, 0xFF, 0xFF};
};

}  // namespace quillet
