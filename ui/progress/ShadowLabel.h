#pragma once
// A label whose text carries a shadow of another colour, offset down and to the right.

#include <QColor>
#include <QWidget>

namespace quillet {

class ShadowLabel : public QWidget {
    Q_OBJECT

public:
    explicit ShadowLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return text_; }
    void setTextColour(const QColor &colour) { textColour_ = colour; update(); }
    void setShadowColour(const QColor &colour) { shadowColour_ = colour; update(); }
    void setShadowSize(int pixels) { shadowSize_ = pixels; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    QColor textColour_{Qt::black};
    QColor shadowColour_{Qt::gray};
    int shadowSize_ = 1;
};

}  // namespace quillet
