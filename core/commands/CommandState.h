#pragma once
// When a command of the main window can run. Every command names one rule; the rule is
// decided from what the window knows at that moment: the image list's rows and selection,
// how the last sort left the list, the folder tree's current node and the language shown.
// The menu bar, the list popup and the toolbar all ask the same rule.

#include <cstddef>
#include <optional>

namespace quillet {

enum class CommandEnabling {
    Always,
    AnySelected,     // at least one row selected
    OneSelected,     // exactly one row selected
    AnyRow,          // the list has rows
    TwoRows,         // the list has at least two rows
    TwoRowsSorted,   // two rows, and after each sort only while the list is sorted
    HasSubfolders,   // the current folder has subfolders
    OtherLanguage,   // the item of the language not shown now
};

// The image list as the commands see it.
struct ListState {
    std::size_t rows = 0;
    std::size_t selected = 0;
    // Set by a sort: whether it left the list sorted. Until a sort runs, unsorting and
    // reversing are offered for any two rows; after it only while the list stays sorted.
    // A new load or selection clears it.
    std::optional<bool> sortedBySort;

    bool operator==(const ListState &) const = default;
};

struct CommandState {
    ListState list;
    bool hasSubfolders = false;  // the folder tree's current node has subfolders
    int language = 0;            // the interface language shown (0 English, 1 Russian)

    bool operator==(const CommandState &) const = default;
};

// Whether a command under `rule` can run. `tag` is the command's tag: a language item is
// enabled while its language is not the one shown.
bool Allows(CommandEnabling rule, int tag, const CommandState &state);

// Whether a rule that depends on the list alone allows a command; the rules that depend
// on the tree or the language answer true here.
bool ListAllows(CommandEnabling rule, const ListState &list);

}  // namespace quillet
