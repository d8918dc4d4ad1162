/*
 * Draws the folder filter box's items from pieces rather than from their stored texts.
 * FilterItemPieces turns an item's value into runs of text, and DrawFilterItem writes those runs
 * side by side. The dropped list (through FilterItemDelegate) and the closed box (through
 * paintEvent) both call it, each reading the value from the item's Qt::UserRole data. A proxy
 * style forces a scrolling list as the drop-down. A language switch repaints the box and its list,
 * because item 0's text comes from the current language.
 */
#include "windows/main/FilterComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QProxyStyle>
#include <QStylePainter>

#include "core/text/Language.h"
#include "core/text/MainWindowTexts.h"
#include "ui/ListEscape.h"
#include "ui/Look.h"

namespace quillet {

namespace {

// The row height of the dropped list and of the item painted in the closed box; sizeHint keeps
// only the delegate's width.
constexpr int ItemHeight = 18;
constexpr int VisibleItems = 11;
constexpr int TextIndent = 2;
constexpr int MaxAllFilesLength = 25;

// Styles that drop a combo box down as a menu (Fusion among them) show every item and
// ignore the number of visible items; the filter box drops down a list instead, at most
// VisibleItems high with a scroll bar. The rest is the application's style.
class DroppedListStyle : public QProxyStyle {
public:
    // Returning 0 for SH_ComboBox_Popup makes QComboBox drop down its list view, so
    // setMaxVisibleItems takes effect; every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QFont FilterFont()
{
    QFont font(family::Tahoma);
    font.setPixelSize(13);
    return font;
}

}  // namespace

// Value 0 gives one plain piece, cut to 25 characters before the space is added. Any other value
// takes the first kind row of that group, skipping igNone rows. CaptionPieces splits its caption
// into runs whose Bold flag becomes Highlighted, and only the first run gets the leading space. A
// value with no matching row gives no pieces, and nothing is drawn.
QList<FilterPiece> FilterItemPieces(int value, KindTable table)
{
    if (value == 0)
        return {{QLatin1Char(' ') + MainWindowTexts().allSupportedFiles.text().left(MaxAllFilesLength), false}};
    for (const KindRow &kind : table) {
        if (kind.Group == igNone || kind.Group != value)
            continue;
        QList<FilterPiece> pieces;
        for (const CaptionPiece &piece : CaptionPieces(kind.Caption))
            pieces.append({QString::fromLatin1(piece.Text.data(), qsizetype(piece.Text.size())), piece.Bold});
        if (!pieces.isEmpty())
            pieces.front().Text.prepend(QLatin1Char(' '));
        return pieces;
    }
    return {};
}

QString FilterItemName(const KindRow &kind)
{
    return QString::fromLatin1(kind.FullName.data(), qsizetype(kind.FullName.size()));
}

// Each piece sits on a baseline at rect.top() plus its own font's ascent, and x moves on by its
// width in that same font, so bold and regular runs join without gaps. For example, rect.left() 10
// starts at 12, and a 30-pixel bold piece puts the next one at 42. save and restore leave the
// caller's painter unchanged.
void DrawFilterItem(QPainter *painter, const QRect &rect, int value, const QFont &font)
{
    painter->save();
    painter->setClipRect(rect);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics regularMetrics(font);
    const QFontMetrics boldMetrics(bold);
    int x = rect.left() + TextIndent;
    for (const FilterPiece &piece : FilterItemPieces(value)) {
        const QFontMetrics &metrics = piece.Highlighted ? boldMetrics : regularMetrics;
        painter->setFont(piece.Highlighted ? bold : font);
        painter->setPen(piece.Highlighted ? colours::Fuchsia : colours::Black);
        painter->drawText(QPoint(x, rect.top() + metrics.ascent()), piece.Text);
        x += metrics.horizontalAdvance(piece.Text);
    }
    painter->restore();
}

void FilterItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    DrawFilterItem(painter, option.rect, index.data(Qt::UserRole).toInt(), option.font);
}

QSize FilterItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
}

FilterComboBox::FilterComboBox(QWidget *parent) : QComboBox(parent)
{
    auto *style = new DroppedListStyle;
    style->setParent(this);
    setStyle(style);
    setFont(FilterFont());
    setMaxVisibleItems(VisibleItems);
    setItemDelegate(new FilterItemDelegate(this));
    view()->setFont(FilterFont());
    KeepEscapeInOpenList(this);
    // Item 0 is drawn in the interface language.
    connect(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged, this, [this] {
        update();
        view()->viewport()->update();
    });
}

void FilterComboBox::paintEvent(QPaintEvent *)
{
    // The style draws the frame and arrow with the text and icon cleared, so the stored item text
    // never shows; the edit field is then filled and drawn over by hand.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The closed box shows its item in the selection colours while it has the focus.
    painter.fillRect(field, palette().color(hasFocus() ? QPalette::Highlight : QPalette::Base));
    if (currentIndex() >= 0) {
        // Centres the 18-pixel item in the field; for example, a 22-pixel field gives top =
        // field.top() + 2.
        const int top = field.top() + (field.height() - ItemHeight) / 2;
        DrawFilterItem(&painter, QRect(field.left(), top, field.width(), ItemHeight), currentData().toInt(), font());
    }
}

}  // namespace quillet
