/*
 * Decides whether a command can run from its rule. The list rules are kept apart so they can be
 * asked with the list state alone.
 */
#include "core/commands/CommandState.h"

namespace quillet {

bool ListAllows(CommandEnabling rule, const ListState &list)
{
    switch (rule) {
    case CommandEnabling::AnySelected: return list.selected >= 1;
    case CommandEnabling::OneSelected: return list.selected == 1;
    case CommandEnabling::AnyRow: return list.rows >= 1;
    case CommandEnabling::TwoRows: return list.rows >= 2;
    // When no sort has run yet the list counts as sorted, so two rows are enough.
    case CommandEnabling::TwoRowsSorted: return list.rows >= 2 && list.sortedBySort.value_or(true);
    case CommandEnabling::Always:
    case CommandEnabling::HasSubfolders:
    case CommandEnabling::OtherLanguage: return true;
    }
    // Reached only for a value outside the enumerators, which is then allowed.
    return true;
}

bool Allows(CommandEnabling rule, int tag, const CommandState &state)
{
    switch (rule) {
    case CommandEnabling::HasSubfolders: return state.hasSubfolders;
    // In the command table English has tag 0 and Russian tag 1, so the item of the language shown
    // now is disabled.
    case CommandEnabling::OtherLanguage: return tag != state.language;
    default: return ListAllows(rule, state.list);
    }
}

}  // namespace quillet
