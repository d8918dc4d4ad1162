#pragma once
// The look of the main window's context menus (the folder tree's and the image list's):
// a white strip on the left with the item's picture, navy captions, the highlighted
// item filled aqua and framed in blue, separators as thin grey lines right of the strip.

#include <QImage>
#include <QProxyStyle>

class QMenu;
class QStyleOptionMenuItem;

namespace quillet {

class PopupMenuPainter : public QProxyStyle {
    Q_OBJECT

public:
    explicit PopupMenuPainter(QObject *owner = nullptr);

    // MeasurePopupItem: 3 pixels for a separator, 22 for every other item; the width
    // holds the strip, the caption without "&" and a margin.
    QSize MeasurePopupItem(const QStyleOptionMenuItem &item) const;
    // DrawPopupItem, into the item's rectangle.
    void DrawPopupItem(QPainter *painter, const QStyleOptionMenuItem &item) const;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
};

// The small white bitmap stretched over each item's strip.
const QImage &StripBitmap();

// Gives the menu (and its submenus) the context-menu look; the painter is shared.
void AttachPopupPainter(QMenu *menu);

// A caption with every "&" removed.
QString WithoutAmpersands(QString caption);

}  // namespace quillet
