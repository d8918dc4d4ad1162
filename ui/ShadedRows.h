#pragma once
// Every second row of the program's lists is shaded while the "Line" option is on: the
// main image list, the keyboard shortcuts and the statistics by folders. The option is
// read at each paint, so a repaint is all a change of it needs.

#include <QColor>
#include <QStyledItemDelegate>

namespace quillet {

// The light 3D colour (cl3DLight, 0xE3E3E3) of the shaded rows.
QColor RowShadeColour();

// Rows 1, 3, 5, ... while the "Line" option is on.
bool RowShaded(int row);

// An item delegate that shades the rows RowShaded names and otherwise draws as usual.
class ShadedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

}  // namespace quillet
