/*
 * A proxy style that measures and paints popup menu items, the menu panel and its raised frame,
 * and hands every other element to the wrapped style. sizeFromContents and drawControl send menu
 * items to MeasurePopupItem and DrawPopupItem. Both take the caption from CaptionOf and both bold
 * default items, so the measured width fits the drawn text. AttachPopupPainter puts one shared
 * instance, owned by the application, on a menu and on each of its submenus.
 */
#include "ui/menus/PopupMenuPainter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "core/menus/MenuItemMetrics.h"
#include "ui/Look.h"
#include "ui/menus/ImageMenu.h"

namespace quillet {

namespace {

constexpr int StripWidth = 25;
constexpr int SeparatorIndent = 26;  // the line starts just right of the strip
constexpr int ImageLeft = 3;
// CaptionLeft is both the x where the caption is drawn and the fixed part of the measured width: a
// 60-pixel caption measures 27 + 60 + 12 = 99 pixels.
constexpr int CaptionLeft = 27;
constexpr int ContentTop = 3;
constexpr int CaptionRightMargin = 12;

bool IsSeparator(const QStyleOptionMenuItem &item)
{
    return item.menuItemType == QStyleOptionMenuItem::Separator;
}

QString CaptionOf(const QStyleOptionMenuItem &item)
{
    // Only the text before the first tab is kept, which drops the shortcut Qt places after it:
    // "&Open\tCtrl+O" gives "Open".
    return WithoutAmpersands(item.text.section(QLatin1Char('\t'), 0, 0));
}

}  // namespace

// Every ampersand goes, doubled ones too: "Save &As" gives "Save As", and "R&&D" gives "RD".
QString WithoutAmpersands(QString caption) { return caption.remove(QLatin1Char('&')); }

const QImage &StripBitmap()
{
    // Built once, on the first call; drawImage stretches this 4 x 4 image over the whole strip
    // rectangle.
    static const QImage strip = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colours::White);
        return image;
    }();
    return strip;
}

PopupMenuPainter::PopupMenuPainter(QObject *owner) { setParent(owner); }

QSize PopupMenuPainter::MeasurePopupItem(const QStyleOptionMenuItem &item) const
{
    if (IsSeparator(item))
        return QSize(1, PopupSeparatorHeight);
    QFont font = item.font;
    // The bold here must match DrawPopupItem, or a bold default caption would be drawn wider than
    // it was measured.
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    return QSize(CaptionLeft + QFontMetrics(font).horizontalAdvance(CaptionOf(item)) + CaptionRightMargin,
                 PopupItemHeight);
}

void PopupMenuPainter::DrawPopupItem(QPainter *painter, const QStyleOptionMenuItem &item) const
{
    // The separator branch returns early, so it calls restore itself to keep save and restore
    // paired.
    painter->save();
    const QRect &r = item.rect;
    // A selected separator is not treated as highlighted, so it still takes the strip-and-line
    // branch below.
    const bool highlighted = (item.state & QStyle::State_Selected) && !IsSeparator(item);
    const bool enabled = item.state & QStyle::State_Enabled;
    painter->fillRect(r, item.palette.color(QPalette::Window));

    QColor textColour = colours::Navy;
    if (highlighted) {
        painter->fillRect(r, colours::Aqua);
        painter->setPen(colours::Blue);
        painter->setBrush(Qt::NoBrush);
        // With a 1-pixel pen, drawRect covers width + 1 pixels, so the rectangle is shrunk by one
        // to keep the blue frame inside the item.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        textColour = colours::Teal;
    } else {
        // The strip is drawn only for items that are not highlighted; a highlighted item is filled
        // aqua across its whole width.
        painter->drawImage(QRect(r.left(), r.top(), StripWidth, r.height()), StripBitmap());
        if (IsSeparator(item)) {
            painter->setPen(colours::Gray);
            painter->drawLine(r.left() + SeparatorIndent, r.top() + 1, r.right(), r.top() + 1);
            painter->restore();
            return;
        }
    }
    // Grey for disabled items applies after the highlight branch, so it also replaces the
    // highlighted teal.
    if (!enabled)
        textColour = colours::Gray;

    QFont font = item.font;
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);

    if (!item.icon.isNull()) {
        const QSize size(MenuImageSize, MenuImageSize);
        // The pixmap is asked for at the device's pixel ratio, and in Disabled mode for disabled
        // items.
        const QPixmap picture = item.icon.pixmap(size, painter->device()->devicePixelRatioF(),
                                                 enabled ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(QRect(QPoint(r.left() + ImageLeft, r.top() + ContentTop), size), picture);
    }

    painter->setFont(font);
    painter->setPen(textColour);
    const QFontMetrics metrics(font);
    // drawText with a point places the baseline, so adding the ascent puts the top of the text
    // ContentTop pixels below the item's top.
    painter->drawText(QPoint(r.left() + CaptionLeft, r.top() + ContentTop + metrics.ascent()), CaptionOf(item));
    painter->restore();
}

QSize PopupMenuPainter::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                         const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        // If the option is not a menu item, the cast gives null and the base style measures it.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            return MeasurePopupItem(*item);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void PopupMenuPainter::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            DrawPopupItem(painter, *item);
            return;
        }
    }
    if (element == CE_MenuEmptyArea) {
        painter->fillRect(option->rect, option->palette.color(QPalette::Window));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PopupMenuPainter::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (element == PE_PanelMenu) {
        painter->fillRect(option->rect, option->palette.color(QPalette::Window));
        return;
    }
    if (element == PE_FrameMenu) {
        // A raised edge: light on the top and left, shadows on the bottom and right.
        const QRect r = option->rect;
        painter->save();
        painter->setPen(option->palette.color(QPalette::Light));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int PopupMenuPainter::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // A panel width of 1 matches the 1-pixel frame lines drawn for PE_FrameMenu; with a horizontal
    // margin of 0, items reach the frame on both sides.
    case PM_MenuPanelWidth: return 1;
    case PM_MenuHMargin: return 0;
    case PM_MenuVMargin: return 2;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void AttachPopupPainter(QMenu *menu)
{
    if (!menu)
        return;
    // Created on the first call and then shared by every menu; qApp must already exist at that
    // point.
    static PopupMenuPainter *painter = new PopupMenuPainter(qApp);
    menu->setStyle(painter);
    // Actions without a submenu give null here, which the check at the top returns on.
    for (QAction *item : menu->actions())
        AttachPopupPainter(item->menu());
}

}  // namespace quillet
