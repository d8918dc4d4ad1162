#include "ui/ShadedRows.h"

#include "core/settings/Settings.h"

namespace quillet {

QColor RowShadeColour() { return QColor(0xE3, 0xE3, 0xE3); }

bool RowShaded(int row) { return Settings::Instance().Line() && row % 2 == 1; }

void ShadedRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (RowShaded(index.row()))
        option->backgroundBrush = RowShadeColour();
}

}  // namespace quillet
