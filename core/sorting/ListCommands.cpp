/*
 * Maps row and selection counts to enabled commands; properties and both viewing commands need
 * exactly one selected row.
 */
#include "core/sorting/ListCommands.h"

namespace quillet {

ListCommandStates UpdateCommandStates(std::size_t rowCount, std::size_t selectedCount)
{
    ListCommandStates states;
    states.CopyFile = selectedCount >= 1;
    states.Properties = selectedCount == 1;
    states.Viewing = states.Properties;
    states.ViewingWith = states.Properties;
    states.SelectAll = rowCount >= 1;
    // One row has nothing to reorder, so the three sort flags need at least two.
    states.Sorting = rowCount >= 2;
    states.Unsorted = states.Sorting;
    states.Reverse = states.Sorting;
    return states;
}

}  // namespace quillet
