#pragma once
// The menu painter of the main window's menu bar and drop-down menus: a white picture
// column on the left with each item's image (or a check mark), the shortcut aligned to
// the right, the selected item framed and filled with a light tint. It is a proxy style
// set on the menu widgets; everything but menus is left to the application's style.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QProxyStyle>
#include <QSize>

class QAction;
class QMenu;
class QMenuBar;
class QStyleOptionMenuItem;

namespace quillet {

class tKavoMenu : public QProxyStyle {
    Q_OBJECT

public:
    // The defaults: the menu font of the desktop, white picture column, a light tint of
    // the button face behind the texts, light tints of the highlight colour for selected
    // and checked items, no image list.
    explicit tKavoMenu(QObject *owner = nullptr);

    QFont MenuFont;
    QColor ImageBackColor;
    QColor MenuBackColor;
    QColor SelectedColor;
    QColor CheckedColor;
    int MinItemWidth = 0;
    int MinItemHeight = 18;
    // The size of the images of the menus this painter draws; empty when they have none.
    QSize ImageListSize;

    void SetSelectedColor(const QColor &colour);  // CheckedColor follows at 75 %

    // Draws the bar (and the bar of its right-justified items) and every menu under it,
    // at every depth. A null pointer does nothing.
    void AttachToMenu(QMenuBar *bar);
    // Draws the menu and every submenu under it.
    void AttachToMenu(QMenu *menu);
    // Draws the menu that the item opens, with everything under it; replaces an earlier
    // painter there. An item without a menu has nothing of its own to draw.
    void AttachToItem(QAction *item);

    // The size of a drop-down item (menuBarItem false) or a menu-bar item as the rules
    // give it, measured in MenuFont; given is what the widget proposed.
    QSize MeasureItem(const QStyleOptionMenuItem &item, bool menuBarItem, QSize given = {}) const;
    // The width of the picture column of a drop-down item drawn in rect.
    int PictureColumnWidth(const QStyleOptionMenuItem &item, const QRect &rect) const;
    void DrawItem(QPainter *painter, const QStyleOptionMenuItem &item, bool menuBarItem) const;

    // What the platform adds to the measured widths: room for a check mark beside every
    // drop-down item, and a margin around each bar item's caption.
    static constexpr int DropDownWidthAllowance = 12;
    static constexpr int MenuBarItemPadding = 8;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    // A separator in a menu bar puts the items after it at the bar's right end.
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    void Attach(QWidget *widget);
};

// The 12 x 12 check mark: black where the pattern says, transparent elsewhere.
const QImage &CheckMarkBitmap();

// A picture reduced to its shape: every pixel that is not white over a white ground
// takes colour, every other pixel is transparent. Disabled items show their pictures so.
QImage FlatShape(const QImage &picture, const QColor &colour);

// The painter shared by the menus that need no colours of their own.
tKavoMenu &SharedMenuPainter();

// The main window's menus: each menu of the bar gets a painter of its own with an aqua
// selection, white backgrounds, the desktop's menu font, the 16 x 16 menu images and a
// smallest item width of 50; the bar is drawn in the same colours. Call once, after
// the bar's menus are built.
void AttachMenuPainter(QMenuBar *bar);
// A pop-up menu drawn by the shared painter (with the 16 x 16 menu images).
void AttachMenuPainter(QMenu *menu);

}  // namespace quillet
