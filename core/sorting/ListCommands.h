#pragma once
// Which commands of the main window the image list allows, from its row count and
// its selection (the main window's UpdateCommands applies them).

#include <cstddef>

#include "core/sorting/SortState.h"

namespace quillet {

struct ListCommandStates {
    bool CopyFile = false;     // mnCopyFile and the copy buttons of both toolbar pages
    bool Properties = false;   // mnProperties
    bool Viewing = false;      // mnViewing
    bool ViewingWith = false;  // mnViewingWith
    bool SelectAll = false;    // mnSelectAll
    bool Sorting = false;      // mnSort_Ext, mnSort_Width, mnSort_Height, mnSort_Name
    bool Unsorted = false;     // mnUnsorted
    bool Reverse = false;      // mnSort_Reverse

    bool operator==(const ListCommandStates &) const = default;
};

ListCommandStates UpdateCommandStates(std::size_t rowCount, std::size_t selectedCount);

// After each sort, "unsorted" and "reverse" stay enabled only while the list is sorted.
inline bool UnsortedAndReverseEnabled(const SortState &state) { return state.IsSorted(); }

}  // namespace quillet
