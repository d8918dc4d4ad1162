/*
 * Edits a SortState for the sort menu commands; the bool results tell whether the state changed,
 * and SelectSortKey and SelectUnsorted refuse lists under two rows.
 */
#include "core/sorting/SortState.h"

namespace quillet {

bool SelectSortKey(SortState &state, int key, std::size_t rowCount)
{
    if (rowCount < 2 || key < skExtension || key > skName)
        return false;
    // Choosing the current key again toggles direction; a new key starts ascending.
    if (key == state.SortKey) {
        state.SortDescending = state.SortDescending ? 0 : 1;
    } else {
        state.SortKey = std::uint8_t(key);
        state.SortDescending = 0;
    }
    return true;
}

bool SelectUnsorted(SortState &state, std::size_t rowCount)
{
    if (rowCount < 2 || !state.IsSorted())
        return false;
    ResetSort(state);
    return true;
}

bool ReverseSortDirection(SortState &state)
{
    if (!state.IsSorted())
        return false;
    state.SortDescending = state.SortDescending ? 0 : 1;
    return true;
}

void ResetSort(SortState &state)
{
    state = SortState{};
}

}  // namespace quillet
