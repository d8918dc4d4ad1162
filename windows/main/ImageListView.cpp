/*
 * Sets up the tree view that shows its own ImageListModel as a flat table selected by whole rows.
 * It installs a header that draws sort arrows and sends header clicks to the model's SortByKey, so
 * the sorting stays in the model. It also reports mouse presses as MouseDown and counts the
 * selected rows for its callers.
 */
#include "windows/main/ImageListView.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QStyle>

#include "ui/Look.h"
#include "windows/main/SortArrows.h"

namespace quillet {

namespace {

// Also the lower limit for FittedColumnWidths, read through DesignColumnWidth.
constexpr int ColumnWidths[] = {57, 58, 57};  // "Ext", "Width", "Height"; the name takes the rest
constexpr int MinimumColumnWidth = 22;

}  // namespace

ImageListView::ImageListView(QWidget *parent) : QTreeView(parent)
{
    auto *header = new SortArrowHeader(Qt::Horizontal, this);
    setHeader(header);
    setModel(&model_);

    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // the model sorts by its own keys
    setFocusPolicy(Qt::ClickFocus);  // no tab stop

    QFont listFont(family::TimesNewRoman);
    listFont.setPixelSize(13);
    setFont(listFont);
    // The rows are drawn in the list's font; the header keeps the desktop's.
    header->setFont(QApplication::font(header));
    // The rows' background takes the palette's tooltip base colour.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    setPalette(colours);

    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(false);
    header->setMinimumSectionSize(MinimumColumnWidth);
    header->setStretchLastSection(true);
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        header->resizeSection(column, ColumnWidths[column]);
    // The clicked section's index is the sort key, so clicking column 0 selects key 0.
    connect(header, &QHeaderView::sectionClicked, &model_, &ImageListModel::SortByKey);
}

int ImageListView::DesignColumnWidth(int column)
{
    // The name column and any other column report the minimum width, 22.
    return column >= 0 && column < int(std::size(ColumnWidths)) ? ColumnWidths[column] : MinimumColumnWidth;
}

void ImageListView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
    // The base handling runs first, so receivers of MouseDown already see the updated selection.
    emit MouseDown(event->button(), event->position().toPoint());
}

std::size_t ImageListView::SelectedCount() const
{
    // Rows are selected whole; count each once, by its first column.
    std::size_t count = 0;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        // Only ranges that start at column 0 are counted, so a row counts once; for example, rows
        // 3 to 5 selected give 3.
        if (range.left() == 0)
            count += std::size_t(range.height());
    }
    return count;
}

std::string ImageListView::CurrentFile() const
{
    // Gives a path only when exactly one row is selected; none or several give an empty string.
    if (SelectedCount() != 1)
        return {};
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        if (range.left() == 0)
            return model_.FilePath(range.top());
    }
    return {};
}

ListState ImageListView::State() const
{
    return {.rows = std::size_t(model_.RowCountOfList()), .selected = SelectedCount()};
}

}  // namespace quillet
