#pragma once
// The rows of the main image list: one row per image file of the current folder, kept
// in the listing order, shown in the order of the current sort. No item object per
// cell: captions, numbers and names are made when the view asks for them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "core/ImageListing.h"
#include "core/sorting/SortKeys.h"
#include "core/sorting/SortState.h"

namespace quillet {

// A whole number with the thousands separator of the user's locale ("1,234").

class ImageListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { ExtColumn = 0, WidthColumn, HeightColumn, NameColumn, ColumnCount };
    enum Role {
        PathRole = Qt::UserRole + 1,  // QByteArray: the path as the file system spells it
        PositionRole,                 // qulonglong: the row's position in the listing
        GroupRole,                    // int: ImageGroup
        SizeClassRole,                // int: SizeClass
    };

    // What each row carries besides its texts.
    struct RowData {
        std::size_t Position = 0;  // in the listing order, 0-based
        ImageGroup Group = igNone;
        SizeClass Class = scOther;
    };

    explicit ImageListModel(QObject *parent = nullptr);

    // Lists and probes folder (with trailing "/") under filterIndex 0..8 and shows the
    // rows in the listing order; the sort state is kept unless fewer than 2 files are
    // listed, which resets it. step as for LoadImageRows: returning false stops the
    // load, and the rows so far stay. Returns whether the load completed.
    // kinds: the kinds listed (the "More kinds" option).
    bool LoadImageList(const std::string &folder, int filterIndex, const LoadStep &step = {}, const KindSet &kinds = {});
    // Empties the list and its totals.
    void Clear();
    // A load in batches: BeginRows empties the list for folder (with trailing "/") and
    // makes room for listedCount rows; AppendRows adds the next rows in listing order,
    // with the totals so far; EndRows sets the final totals as SetRows does.
    void BeginRows(std::string folder, std::size_t listedCount);
    void AppendRows(std::vector<ImageRow> &rows, const ImageListTotals &totals);
    void EndRows(const ImageListTotals &totals, std::size_t listedCount);
    // Shows the rows of folder (in listing order) at once. listedCount is the number of
    // files the listing found: a load is complete when every one of them has its row.
    void SetRows(std::string folder, std::vector<ImageRow> rows, const ImageListTotals &totals,
                 std::size_t listedCount);

    int RowCountOfList() const { return int(rows_.size()); }
    // By the row of the view (after sorting).
    const ImageRow &Row(int row) const { return rows_[PositionOfRow(row)]; }
    RowData DataOfRow(int row) const;
    // The folder of the rows, with trailing "/", kept once for all of them.
    const std::string &Folder() const { return folder_; }
    // The full path of a row's file, as the file system spells it.
    std::string FilePath(int row) const { return folder_ + Row(row).Name; }
    // The view row that shows the file at a listing position.
    int RowOfPosition(std::size_t position) const;

    // Totals of the last load: GroupCounts[0] holds every file seen (images or not)
    // once a load of at least one file completes; a load stopped early keeps the count
    // of group-0 rows so far.
    const ImageListTotals &Totals() const { return totals_; }
    const GroupCountArray &GroupCounts() const { return totals_.GroupCounts; }
    const std::array<std::uint64_t, SizeClassCount> &SizeClassCounts() const { return totals_.SizeClassCounts; }

    const SortState &Sort() const { return sort_; }
    // A column header or a sort command: key 0..3 sorts, the same key again reverses.
    void SortByKey(int key);
    // The "unsorted" command: back to the listing order.
    void SortUnsorted();
    // The "reverse" command.
    void SortReverse();
    // Puts the rows in the order of the current sort state (after a folder change).
    void ApplySort();
    // Unsorted, ascending, no arrow; the rows go back to the listing order.
    void ResetSort();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The sort state or the order of the rows changed: the header arrow, and whether
    // "unsorted" and "reverse" are enabled.
    void sortChanged();

private:
    std::size_t PositionOfRow(int row) const { return order_.empty() ? std::size_t(row) : order_[std::size_t(row)]; }

    std::string folder_;
    std::vector<ImageRow> rows_;      // listing order
    RowOrder order_;                  // view row -> listing position; empty for the listing order
    SortRanks ranks_;                 // of rows_, made by their first sort
    ImageListTotals totals_;
    SortState sort_;
};

}  // namespace quillet
