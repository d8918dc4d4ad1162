#pragma once
// A clickable label whose font takes another colour and style while the mouse is over
// it, and gets the previous ones back when the mouse leaves.

#include <QColor>
#include <QLabel>

#include "ui/FontStyle.h"
#include "ui/HoverFont.h"

namespace quillet {

class TKavoLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor FontColorMove READ FontColorMove WRITE setFontColorMove)

public:
    explicit TKavoLabel(QWidget *parent = nullptr);
    TKavoLabel(const QString &text, QWidget *parent = nullptr);

    QColor FontColorMove() const { return hover_.Colour; }
    void setFontColorMove(const QColor &colour);
    FontStyles FontStyleMove() const { return hover_.Style; }
    void setFontStyleMove(FontStyles style);

    // The font colour (the text colour of the palette) and the font style.
    QColor fontColor() const;
    void setFontColor(const QColor &colour);
    FontStyles fontStyle() const { return FontStyleOf(font()); }
    void setFontStyle(FontStyles style);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    HoverFont hover_;
};

}  // namespace quillet
