/*
 * Paints menu bars and drop-down menus through a QProxyStyle subclass that is set on each menu
 * widget. Attaching walks from a bar or menu down through each action's submenu, setting the style
 * and MenuFont on every widget it reaches. Qt then asks sizeFromContents for item sizes, which
 * come from MeasureItem. It asks drawControl and drawPrimitive to paint, and these send menu items
 * to DrawItem and fill panels and empty areas with the painter's colours; every other element
 * falls through to the base style. The colour fields are read at each paint, so changing them
 * after attaching shows at the next repaint.
 */
#include "ui/menus/KavoMenus.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCache>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "core/menus/CheckMark.h"
#include "core/menus/MenuColors.h"
#include "core/menus/MenuItemMetrics.h"
#include "ui/Look.h"
#include "ui/menus/ImageMenu.h"

namespace quillet {

namespace {

// The result is always opaque, because QColor::fromRgb(QRgb) ignores the alpha of its argument.
QColor Lighten(const QColor &colour, int percent) { return QColor::fromRgb(LightenColor(colour.rgb(), percent)); }
QColor Darken(const QColor &colour, int amount) { return QColor::fromRgb(DarkenColor(colour.rgb(), amount)); }

// These read the window palette on every call rather than caching it, so a palette change shows at
// the next paint.
QColor ButtonFace() { return WindowPalette().color(QPalette::Button); }
QColor ButtonShadow() { return WindowPalette().color(QPalette::Dark); }
QColor Highlight() { return WindowPalette().color(QPalette::Highlight); }

const QColor DisabledText = colours::Gray;
constexpr int MainMenuMinItemWidth = 50;
constexpr int ShortcutRightMargin = 5;
constexpr int TextGap = 5;  // between the picture column and the text

// A rectangle given by its edges, right and bottom exclusive.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// A rectangle outlined with the pen and filled with the brush, both inside its edges.
void Frame(QPainter *painter, const QRect &rect, const QColor &pen, const QColor &fill)
{
    // Empty rects are skipped so the -1 adjustment below never inverts the outline; for a 10 x 6
    // rect the outline covers pixels 0..9 by 0..5.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter->fillRect(rect, fill);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

// Menu item text carries its shortcut after a tab, e.g. "Open\tCtrl+O" gives caption "Open" and
// shortcut "Ctrl+O"; text without a tab gives the whole text and an empty shortcut.
QString CaptionOf(const QStyleOptionMenuItem &item) { return item.text.section(QLatin1Char('\t'), 0, 0); }
QString ShortcutOf(const QStyleOptionMenuItem &item)
{
    const qsizetype tab = item.text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : item.text.mid(tab + 1);
}
bool IsSeparator(const QStyleOptionMenuItem &item)
{
    return item.menuItemType == QStyleOptionMenuItem::Separator;
}

// The widest shortcut of a menu, as the menu adds it to the width of its items.
int ShortcutColumnWidth(const QMenu *menu)
{
    // Text after a tab is taken first, otherwise the action's shortcut in native text; hidden
    // actions and separators are skipped, and a menu without shortcuts gives 0.
    const QFontMetrics metrics(menu->font());
    int width = 0;
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            width = std::max(width, metrics.horizontalAdvance(text.mid(tab + 1)));
        else if (!action->shortcut().isEmpty())
            width = std::max(width, metrics.horizontalAdvance(action->shortcut().toString(QKeySequence::NativeText)));
    }
    return width;
}

}  // namespace

const QImage &CheckMarkBitmap()
{
    // Built once, on the first call, from the parsed pattern; the same image is returned by
    // reference afterwards.
    static const QImage bitmap = [] {
        QImage image(CheckMarkSize, CheckMarkSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const CheckMarkPixels pixels = ParseCheckMark();
        for (int y = 0; y < CheckMarkSize; ++y)
            for (int x = 0; x < CheckMarkSize; ++x)
                if (pixels[std::size_t(y)][std::size_t(x)])
                    image.setPixel(x, y, qRgb(0, 0, 0));
        return image;
    }();
    return bitmap;
}

QImage FlatShape(const QImage &picture, const QColor &colour)
{
    // The picture is first composited over white so that transparent and partly transparent pixels
    // are judged against a white ground. For example, a 50 % black pixel becomes grey and is
    // painted, while a fully transparent one stays white and is left out. The ratio is copied so
    // the result draws at the picture's logical size.
    QImage ground(picture.size(), QImage::Format_ARGB32);
    ground.setDevicePixelRatio(picture.devicePixelRatio());
    ground.fill(colours::White);
    {
        // The painter is scoped so it has finished drawing on ground before its pixels are read
        // below.
        QPainter painter(&ground);
        painter.drawImage(0, 0, picture);
    }
    QImage shape(picture.size(), QImage::Format_ARGB32);
    shape.setDevicePixelRatio(picture.devicePixelRatio());
    shape.fill(Qt::transparent);
    const QRgb paint = colour.rgb();
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            if ((ground.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                shape.setPixel(x, y, paint);
    return shape;
}

// The selected and checked tints are taken from the highlight colour once, at construction;
// SetSelectedColor recomputes the checked tint.
tKavoMenu::tKavoMenu(QObject *owner)
    : MenuFont(QApplication::font("QMenu")),
      ImageBackColor(colours::White),
      MenuBackColor(Lighten(ButtonFace(), 85)),
      SelectedColor(Lighten(Highlight(), 65)),
      CheckedColor(Lighten(Highlight(), 75))
{
    // As the QObject parent, owner deletes the painter when it is destroyed.
    setParent(owner);
}

void tKavoMenu::SetSelectedColor(const QColor &colour)
{
    SelectedColor = colour;
    CheckedColor = Lighten(colour, 75);
}

void tKavoMenu::Attach(QWidget *widget)
{
    // QWidget::setStyle does not take ownership, so the painter must outlive the widget; the font
    // set here is the one MeasureItem's metrics assume.
    widget->setStyle(this);
    widget->setFont(MenuFont);
}

void tKavoMenu::AttachToMenu(QMenuBar *bar)
{
    if (!bar)
        return;
    Attach(bar);
    for (QAction *item : bar->actions())
        AttachToItem(item);
}

void tKavoMenu::AttachToMenu(QMenu *menu)
{
    if (!menu)
        return;
    Attach(menu);
    for (QAction *item : menu->actions())
        AttachToItem(item);
}

void tKavoMenu::AttachToItem(QAction *item)
{
    // This and AttachToMenu call each other, so a whole submenu tree is attached at every depth.
    if (item && item->menu())
        AttachToMenu(item->menu());
}

QSize tKavoMenu::MeasureItem(const QStyleOptionMenuItem &item, bool menuBarItem, QSize given) const
{
    const QFontMetrics metrics(MenuFont);
    // Bar items take only their text width in MenuFont and keep the height Qt proposed.
    if (menuBarItem)
        return QSize(metrics.horizontalAdvance(item.text), given.height());
    DropDownMeasure measure;
    // Caption and shortcut widths are summed with no gap between them; the extent itself is
    // decided by MeasureDropDownItem.
    measure.textWidth = metrics.horizontalAdvance(CaptionOf(item) + ShortcutOf(item));
    measure.textHeight = metrics.height();
    measure.separator = IsSeparator(item);
    measure.hasImageList = !ImageListSize.isEmpty();
    measure.imageWidth = ImageListSize.width();
    measure.imageHeight = ImageListSize.height();
    measure.minItemWidth = MinItemWidth;
    measure.minItemHeight = MinItemHeight;
    measure.given = {given.width(), given.height()};
    const MenuItemExtent extent = MeasureDropDownItem(measure);
    return QSize(extent.width, extent.height);
}

int tKavoMenu::PictureColumnWidth(const QStyleOptionMenuItem &item, const QRect &rect) const
{
    // Only the fields the column width depends on are set; the rest keep DropDownMeasure's
    // defaults.
    DropDownMeasure measure;
    measure.textHeight = QFontMetrics(MenuFont).height();
    measure.separator = IsSeparator(item);
    measure.hasImageList = !ImageListSize.isEmpty();
    measure.imageWidth = ImageListSize.width();
    measure.imageHeight = ImageListSize.height();
    measure.minItemHeight = MinItemHeight;
    return quillet::PictureColumnWidth(measure, rect.height());
}

void tKavoMenu::DrawItem(QPainter *painter, const QStyleOptionMenuItem &item, bool menuBarItem) const
{
    painter->save();
    const QRect &r = item.rect;
    // R and B are exclusive, so R-1 and B-1 are the last pixel column and row. G is zero for bar
    // items, which makes their text area the whole rect.
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    const bool selected = item.state & QStyle::State_Selected;
    const bool enabled = item.state & QStyle::State_Enabled;
    const bool checked = item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked;
    const QColor pen = Darken(Highlight(), 50);
    const int G = menuBarItem ? 0 : PictureColumnWidth(item, r);

    // Background. A bar item is "selected" while its menu is open and "hot" while the
    // mouse is over it.
    if (menuBarItem) {
        // The open item is outlined on the left, top and right only, leaving the edge toward its
        // dropped menu open.
        const bool open = selected && (item.state & QStyle::State_Sunken);
        if (open) {
            painter->fillRect(r, Lighten(ButtonFace(), 50));
            painter->setPen(Darken(ButtonShadow(), 50));
            painter->drawPolyline(QPolygon{{L, B - 1}, {L, T}, {R - 1, T}, {R - 1, B - 1}});
        } else if (selected) {
            Frame(painter, r, pen, SelectedColor);
        } else {
            painter->fillRect(r, ButtonFace());
        }
    } else if (selected) {
        Frame(painter, r, pen, SelectedColor);
    } else {
        // Unselected drop-down items split into the picture column [L, L+G) and the text part; a
        // selected item's frame covers both.
        painter->fillRect(Edges(L, T, L + G, B), ImageBackColor);
        painter->fillRect(Edges(L + G, T, R, B), MenuBackColor);
    }

    // The checked frame is inset by 1 pixel at the left, top and bottom and 2 at the right. With G
    // = 24 it spans L+1 to L+22, and it is drawn after the selection fill so it stays visible.
    if (!menuBarItem && checked)
        Frame(painter, Edges(L + 1, T + 1, L + G - 2, B - 1), pen, CheckedColor);

    // The picture, or the check mark of a checked item without one.
    if (!menuBarItem && !IsSeparator(item)) {
        const QSize imageSize = ImageListSize.isEmpty() ? QSize(MenuImageSize, MenuImageSize) : ImageListSize;
        // A picture is drawn only with an image list and an icon; a checked item that has a
        // picture shows its frame behind the picture instead of the check mark.
        if (!ImageListSize.isEmpty() && !item.icon.isNull()) {
            // Centred in the column minus its last pixel: with G = 24 and a 16-wide image, x = L +
            // (24-1-16)/2 = L + 3.
            const int x = L + (G - 1 - imageSize.width()) / 2;
            const int y = (T + B - imageSize.height()) / 2;
            // Fetched and scaled in device pixels, keeping the device's ratio, so that it
            // covers imageSize at any scale factor.
            const qreal ratio = painter->device()->devicePixelRatioF();
            // The pixmap is rescaled to imageSize times ratio, e.g. 32 x 32 at ratio 2, and then
            // tagged with that ratio so it draws at 16 x 16 logical pixels.
            QImage picture = item.icon.pixmap(imageSize, ratio)
                                 .toImage()
                                 .scaled(imageSize * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            picture.setDevicePixelRatio(ratio);
            // Disabled items show the picture's shape in the button-shadow colour.
            painter->drawImage(x, y, enabled ? picture : FlatShape(picture, ButtonShadow()));
        } else if (checked) {
            painter->drawImage(L + (G - 1 - CheckMarkSize) / 2, (T + B - CheckMarkSize) / 2, CheckMarkBitmap());
        }
    }

    // Text.
    QFont font = MenuFont;
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(enabled ? colours::Black : DisabledText);
    painter->setBrush(Qt::NoBrush);
    const QRect textArea = menuBarItem ? r : Edges(L + G + TextGap, T, R, B);

    // Separators end here with a line at mid-height from the text column to the right edge; the
    // restore before returning keeps save/restore balanced.
    if (!menuBarItem && IsSeparator(item)) {
        const int y = T + (B - T) / 2;
        painter->setPen(ButtonShadow());
        painter->drawLine(textArea.left(), y, R - 1, y);
        painter->restore();
        return;
    }

    // The same mnemonic flag goes to elidedText so the width is measured the way the caption is
    // drawn.
    const int mnemonic = styleHint(SH_UnderlineShortcut, &item, nullptr) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::TextDontClip | mnemonic;
    const QFontMetrics metrics(font);
    // Captions are elided to the full text area, not the area left beside the shortcut. The
    // shortcut is drawn right-aligned over that same area, ShortcutRightMargin in from the edge.
    const QString caption = menuBarItem ? CaptionOf(item)
                                        : metrics.elidedText(CaptionOf(item), Qt::ElideRight, textArea.width(), mnemonic);
    painter->drawText(textArea, flags | (menuBarItem ? Qt::AlignHCenter : Qt::AlignLeft), caption);
    const QString shortcut = ShortcutOf(item);
    if (!menuBarItem && !shortcut.isEmpty())
        painter->drawText(textArea.adjusted(0, 0, -ShortcutRightMargin, 0), flags | Qt::AlignRight, shortcut);

    // The submenu arrow is the platform's.
    if (!menuBarItem && item.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow gets a 12-pixel-wide rect near the right edge and the current pen colour in
        // every text role, so it greys out with disabled text. The selected state is cleared so
        // the base style draws it as for an unselected item.
        QStyleOptionMenuItem arrow = item;
        arrow.rect = Edges(R - 14, T, R - 2, B);
        arrow.palette.setColor(QPalette::ButtonText, painter->pen().color());
        arrow.palette.setColor(QPalette::WindowText, painter->pen().color());
        arrow.palette.setColor(QPalette::Text, painter->pen().color());
        arrow.state &= ~QStyle::State_Selected;
        baseStyle()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, nullptr);
    }
    painter->restore();
}

QSize tKavoMenu::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (item && type == CT_MenuBarItem) {
        // The base style's size is asked for only to pass its height along as given.
        const QSize platform = QProxyStyle::sizeFromContents(type, option, size, widget);
        return MeasureItem(*item, true, platform) + QSize(MenuBarItemPadding, 0);
    }
    if (item && type == CT_MenuItem) {
        // Worked example: a measured width of 120 and a widest shortcut of 40 give 120 + 12 - 40 =
        // 92; std::max keeps the width at least 1.
        QSize measured = MeasureItem(*item, false, size);
        if (!IsSeparator(*item))
            measured.rwidth() += DropDownWidthAllowance;
        // The menu adds the width of its widest shortcut to every item, while our
        // widths already hold each item's own shortcut.
        if (const auto *menu = qobject_cast<const QMenu *>(widget); menu && !IsSeparator(*item))
            measured.setWidth(std::max(1, measured.width() - ShortcutColumnWidth(menu)));
        return measured;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void tKavoMenu::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    // A menu element whose option is not a menu-item option breaks out to the base style instead
    // of being drawn here.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    switch (element) {
    case CE_MenuItem:
        if (item) {
            DrawItem(painter, *item, false);
            return;
        }
        break;
    case CE_MenuBarItem:
        if (item) {
            DrawItem(painter, *item, true);
            return;
        }
        break;
    case CE_MenuBarEmptyArea:
        painter->fillRect(option->rect, ButtonFace());
        return;
    case CE_MenuEmptyArea:
        painter->fillRect(option->rect, MenuBackColor);
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void tKavoMenu::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    switch (element) {
    // Panels take the same colours as the empty areas in drawControl, so the space around items
    // matches the items.
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, ButtonFace());
        return;
    case PE_PanelMenu:
        painter->fillRect(option->rect, MenuBackColor);
        return;
    case PE_FrameMenu:
        painter->save();
        painter->setPen(ButtonShadow());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int tKavoMenu::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // A one-pixel panel width and margins leave room for the one-pixel frame drawn by
    // drawPrimitive; the bar gets no panel width.
    case PM_MenuPanelWidth: return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin: return 1;
    case PM_MenuBarPanelWidth: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int tKavoMenu::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    if (hint == SH_DrawMenuBarSeparator)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

tKavoMenu &SharedMenuPainter()
{
    // Created on first use and parented to the application object. It takes the 16 x 16 image size
    // but keeps the palette-derived colours read at its creation.
    static tKavoMenu *shared = [] {
        auto *painter = new tKavoMenu(qApp);
        painter->ImageListSize = QSize(MenuImageSize, MenuImageSize);
        return painter;
    }();
    return *shared;
}

namespace {

tKavoMenu *MainMenuPainter(QObject *owner)
{
    // Each call creates a new painter owned by owner; nothing is reused between calls.
    auto *painter = new tKavoMenu(owner);
    painter->SetSelectedColor(colours::Aqua);
    painter->MenuBackColor = colours::White;
    painter->ImageBackColor = colours::White;
    painter->MinItemWidth = MainMenuMinItemWidth;
    painter->ImageListSize = QSize(MenuImageSize, MenuImageSize);
    return painter;
}

}  // namespace

void AttachMenuPainter(QMenuBar *bar)
{
    if (!bar)
        return;
    // The bar's own items are drawn in the colours of the menus they open.
    MainMenuPainter(bar)->AttachToMenu(bar);
    for (QAction *item : bar->actions())
        MainMenuPainter(bar)->AttachToItem(item);
}

void AttachMenuPainter(QMenu *menu)
{
    // The shared painter is created on this call even when menu is null, which AttachToMenu then
    // ignores.
    SharedMenuPainter().AttachToMenu(menu);
}

}  // namespace quillet
