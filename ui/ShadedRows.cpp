/*
 * Decides row by row which rows are shaded, and lets the delegate paint those rows with
 * RowShadeColour.
 */
#include "ui/ShadedRows.h"

#include "core/settings/Settings.h"
#include "ui/Look.h"

namespace quillet {

QColor RowShadeColour() { return colours::Light3D; }

bool RowShaded(int row) { return Settings::Instance().Line() && row % 2 == 1; }

void ShadedRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base call fills the option first, so the shade set here overrides any background it
    // chose.
    if (RowShaded(index.row()))
        option->backgroundBrush = RowShadeColour();
}

}  // namespace quillet
