#pragma once
// Which column the main list is sorted by and in which direction, and the rules by
// which the sort commands and the column headers change that.

#include <cstddef>
#include <cstdint>

namespace quillet {

// The values of SortKey: the column indexes of "Ext", "Width", "Height", "File name",
// then the listing order.
enum SortKeyValue : std::uint8_t { skExtension = 0, skWidth = 1, skHeight = 2, skName = 3, skUnsorted = 4 };

struct SortState {
    std::uint8_t SortKey = skUnsorted;
    std::uint8_t SortDescending = 0;  // 0 ascending, 1 descending

    bool IsSorted() const { return SortKey < skUnsorted; }
    bool operator==(const SortState &) const = default;
};

// SortByKey (a column header or one of the four sort commands): the key that is
// already set flips the direction, another key starts ascending. Nothing happens with
// fewer than 2 rows or a key outside 0..3. True when the rows must be sorted again.
bool SelectSortKey(SortState &state, int key, std::size_t rowCount);

// The "unsorted" command: back to the listing order, ascending. Nothing happens with
// fewer than 2 rows or when already unsorted.
bool SelectUnsorted(SortState &state, std::size_t rowCount);

// The "reverse" command: flips the direction; nothing happens while unsorted.
bool ReverseSortDirection(SortState &state);

// What a load of fewer than 2 files does: unsorted, ascending, no arrow.
void ResetSort(SortState &state);

}  // namespace quillet
