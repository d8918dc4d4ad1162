/*
 * Holds one folder's rows in listing order and maps view rows onto them through order_, which
 * stays empty while no reordering applies. Rows arrive all at once through LoadImageList or
 * SetRows, or in batches through BeginRows, AppendRows and EndRows. Both paths reset the sort when
 * fewer than two files were listed, and send header and sort signals only when a sort was dropped.
 * Sort commands change sort_, and ApplySort rebuilds order_ and moves persistent indexes to their
 * files' new rows. data() makes texts, icons and paths from a row's fields on each request.
 */
#include "windows/main/ImageListModel.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QFile>
#include <QLocale>

#include "core/DisplayText.h"
#include "core/FileListing.h"
#include "core/sorting/SortKeys.h"
#include "core/text/Language.h"
#include "core/text/MainWindowTexts.h"
#include "platform/icons/IconTable.h"
#include "windows/main/SortArrows.h"

namespace quillet {

namespace {

// A sort's scratch arrays and a load's listing come from the C library's heap, which
// keeps them once freed: with a million rows, tens of megabytes held for nothing.
void GiveBackFreedMemory()
{
#ifdef __GLIBC__
    // Hands freed heap memory back to the system; on other C libraries the call is compiled out.
    malloc_trim(0);
#endif
}

}  // namespace

ImageListModel::ImageListModel(QObject *parent) : QAbstractTableModel(parent)
{
    connect(&LanguageSwitch::Instance(), &LanguageSwitch::languageChanged, this,
            [this] { emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
}

bool ImageListModel::LoadImageList(const std::string &folder, int filterIndex, const LoadStep &step, const KindSet &kinds)
{
    Clear();
    std::vector<ImageRow> rows;
    ImageListTotals totals;
    std::size_t listedCount = 0;
    // The step callback notes how many files have been listed so far, and a missing step never
    // stops the load.
    const bool complete = LoadImageRows(folder, filterIndex, rows, totals, [&](std::size_t index, std::size_t count) {
        listedCount = count;
        return !step || step(index, count);
    }, kinds);
    // Sets listedCount to rows.size() so that SetRows's complete-load test holds and group 0 takes
    // FilesSeen.
    if (complete)
        listedCount = rows.size();
    SetRows(WithTrailingSlash(folder), std::move(rows), totals, listedCount);
    return complete;
}

void ImageListModel::Clear()
{
    beginResetModel();
    folder_.clear();
    // Assigning {} would keep the memory.
    rows_ = std::vector<ImageRow>();
    order_ = RowOrder();
    ranks_.Clear();
    totals_ = ImageListTotals{};
    endResetModel();
    GiveBackFreedMemory();
}

void ImageListModel::SetRows(std::string folder, std::vector<ImageRow> rows, const ImageListTotals &totals,
                             std::size_t listedCount)
{
    // This is taken before the sort is reset, which would make IsSorted false. It means the extra
    // signals go out only when a sort is actually dropped.
    const bool resetSort = listedCount < 2 && sort_.IsSorted();
    beginResetModel();
    folder_ = std::move(folder);
    rows_ = std::move(rows);
    ranks_.Clear();
    order_ = RowOrder();
    totals_ = totals;
    // An empty listing ends the load before the count of every file seen is taken.
    if (!rows_.empty() && rows_.size() == listedCount)
        totals_.GroupCounts[igNone] = totals_.FilesSeen;
    // With 0 or 1 files the sort goes back to unsorted. With more, sort_ is kept, but the rows
    // stay in listing order until ApplySort runs.
    if (listedCount < 2)
        quillet::ResetSort(sort_);
    endResetModel();
    if (resetSort) {
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        emit sortChanged();
    }
    GiveBackFreedMemory();
}

void ImageListModel::BeginRows(std::string folder, std::size_t listedCount)
{
    Clear();
    folder_ = std::move(folder);
    // Clear has already reset the view to empty; reserve only makes room, and rows_ stays empty
    // until AppendRows.
    rows_.reserve(listedCount);
}

void ImageListModel::AppendRows(std::vector<ImageRow> &rows, const ImageListTotals &totals)
{
    // The totals are updated even for an empty batch, before the early return.
    totals_ = totals;
    if (rows.empty())
        return;
    // The rows stand in the listing order while they come: a sort waits for the end.
    const int first = int(rows_.size());
    // BeginRows left order_ empty, so the new rows' view rows equal their positions. rows is
    // emptied after its contents are moved out.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    rows.clear();
    endInsertRows();
}

void ImageListModel::EndRows(const ImageListTotals &totals, std::size_t listedCount)
{
    // There is no model reset here, so the rows already shown stay put and only the totals and the
    // sort state change.
    const bool resetSort = listedCount < 2 && sort_.IsSorted();
    totals_ = totals;
    // An empty listing ends the load before the count of every file seen is taken.
    if (!rows_.empty() && rows_.size() == listedCount)
        totals_.GroupCounts[igNone] = totals_.FilesSeen;
    if (listedCount < 2)
        quillet::ResetSort(sort_);
    if (resetSort) {
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        emit sortChanged();
    }
    GiveBackFreedMemory();
}

ImageListModel::RowData ImageListModel::DataOfRow(int row) const
{
    const std::size_t position = PositionOfRow(row);
    const ImageRow &image = rows_[position];
    return {position, image.Group, image.Class};
}

// With no order, the position is the row itself if it is in range. Otherwise order_ is searched
// from the start, and -1 means no row shows that position.
int ImageListModel::RowOfPosition(std::size_t position) const
{
    if (order_.empty())
        return position < rows_.size() ? int(position) : -1;
    for (std::size_t row = 0; row < order_.size(); ++row) {
        if (order_[row] == position)
            return int(row);
    }
    return -1;
}

void ImageListModel::SortByKey(int key)
{
    // SelectSortKey decides whether anything changes; ApplySort runs only then.
    if (SelectSortKey(sort_, key, rows_.size()))
        ApplySort();
}

void ImageListModel::SortUnsorted()
{
    if (SelectUnsorted(sort_, rows_.size()))
        ApplySort();
}

void ImageListModel::SortReverse()
{
    if (ReverseSortDirection(sort_))
        ApplySort();
}

void ImageListModel::ResetSort()
{
    quillet::ResetSort(sort_);
    // ApplySort always runs here, so the header and sort signals go out even when the list is
    // already unsorted.
    ApplySort();
}

void ImageListModel::ApplySort()
{
    // There is no order to undo and no sort to apply, so only the signals are sent, with no layout
    // change.
    if (order_.empty() && !sort_.IsSorted()) {
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        emit sortChanged();
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and the current row follow their files to their new rows. Their files
    // are noted first, so that the old order can go before the sort takes its memory.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> positions;
    positions.reserve(std::size_t(before.size()));
    for (const QModelIndex &index : before)
        positions.push_back(PositionOfRow(index.row()));
    order_ = RowOrder();  // assigning {} would keep the memory
    // ranks_ goes to SortedOrder with the rows; it is cleared with each new set of rows.
    RowOrder order = sort_.IsSorted() ? SortedOrder(rows_, sort_, ranks_) : RowOrder();
    // The listing order is kept as no order at all.
    bool listingOrder = true;
    // An order that maps each row to itself, such as {0,1,2}, is dropped, so PositionOfRow and
    // RowOfPosition use the row number directly.
    for (std::size_t row = 0; row < order.size() && listingOrder; ++row)
        listingOrder = order[row] == row;
    if (listingOrder)
        order = RowOrder();
    QModelIndexList after;
    after.reserve(before.size());
    std::vector<int> newRowOfPosition;
    if (!order.empty() && !before.isEmpty()) {
        // The inverse of order is built only when there are persistent indexes to move. For order
        // {2,0,1}, position 2 is row 0, position 0 is row 1, and position 1 is row 2.
        newRowOfPosition.resize(order.size());
        for (std::size_t row = 0; row < order.size(); ++row)
            newRowOfPosition[order[row]] = int(row);
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::size_t position = positions[std::size_t(i)];
        after << index(order.empty() ? int(position) : newRowOfPosition[position], before[i].column());
    }
    newRowOfPosition = std::vector<int>();
    order_ = std::move(order);
    // This runs between layoutAboutToBeChanged and layoutChanged, so selections and the current
    // row land on their files' new rows.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    emit sortChanged();
    GiveBackFreedMemory();
}

int ImageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ImageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImageListModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes give an empty value.
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const std::size_t position = PositionOfRow(index.row());
    const ImageRow &row = rows_[position];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        switch (column) {
        case WidthColumn:
            return DisplayNumber(row.Size.Width);
        case HeightColumn:
            return DisplayNumber(row.Size.Height);
        case ExtColumn:
        case NameColumn: {
            tNameExt parts;
            // The file name is split on each request; the Ext column shows the extension
            // upper-cased, and the Name column shows the name without it.
            SplitNameExt(row.Name, false, parts);
            return column == ExtColumn ? DisplayText(parts.Ext).toUpper() : DisplayText(parts.Name);
        }
        default:
            return {};
        }
    }
    case Qt::DecorationRole:
        if (column == ExtColumn)
            return IconTable::Instance().Icon(FileIconIndex(row.Name));
        return {};
    case Qt::TextAlignmentRole:
        if (column == WidthColumn || column == HeightColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case PathRole:
        return QByteArray::fromStdString(folder_ + row.Name);
    case PositionRole:
        return qulonglong(position);
    case GroupRole:
        return int(row.Group);
    case SizeClassRole:
        return int(row.Class);
    default:
        return {};
    }
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    // A section counts as sorted when its index equals SortKey, so sort keys are column indices.
    const bool sorted = section == sort_.SortKey;
    switch (role) {
    case Qt::DisplayRole:
        return MainWindowTexts().columns[std::size_t(section)].text();
    case Qt::TextAlignmentRole:
        // A column that carries the arrow shows its caption on the left, the arrow after it.
        if (!sorted && (section == WidthColumn || section == HeightColumn))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case SortArrowRole:
        if (sorted)
            return sort_.SortDescending ? ArrowUpIcon() : ArrowDownIcon();
        return {};
    default:
        return {};
    }
}

}  // namespace quillet
