#pragma once
// The filter box of the folder side: each kind's full name written piece by piece, the
// letters of its abbreviation in fuchsia bold, so that the user sees where GIF or JPEG
// comes from. The items are the owner's (value 0 for all kinds, a kind's group for the
// others, in their data); their stored texts are not drawn. Item 0 follows the interface
// language.

#include <QComboBox>
#include <QList>
#include <QStyledItemDelegate>

#include "core/kinds/ImageKinds.h"

namespace quillet {

struct FilterPiece {
    QString Text;
    bool Highlighted = false;
};

// The pieces of the item that carries value (0, or the group of a kind of table); none
// for other values.
QList<FilterPiece> FilterItemPieces(int value, KindTable table = ImageKindTable());
// The stored text of a kind's item (for the accessibility and the tests).
QString FilterItemName(const KindRow &kind);

// Writes the pieces of value from rect's left edge + 2, at its top, each piece moving
// the position on; highlighted pieces fuchsia and bold, the others black.
void DrawFilterItem(QPainter *painter, const QRect &rect, int value, const QFont &font);

class FilterItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class FilterComboBox : public QComboBox {
    Q_OBJECT

public:
    // Tahoma 13, items 18 high, up to 11 shown dropped down.
    explicit FilterComboBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quillet
