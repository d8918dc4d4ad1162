#pragma once
// One order for names shown to the user: without regard to case, by the rules of the
// user's locale. The folder tree and the statistics by folders both list in this order.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

// The positions of names in sorted order: locale-aware, case-insensitive, equal names
// keeping their places. Names are byte strings in the file-name encoding.
std::vector<std::size_t> NameOrder(const std::vector<const std::string *> &names);

// Sorts items in place by the name nameOf(item) gives (a const std::string &), in
// NameOrder; the items are moved, never copied.
template <typename Item, typename NameOf>
void SortByName(std::vector<Item> &items, NameOf nameOf)
{
    std::vector<const std::string *> names;
    names.reserve(items.size());
    for (const Item &item : items)
        names.push_back(&nameOf(item));
    const std::vector<std::size_t> order = NameOrder(names);
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (std::size_t index : order)
        sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

}  // namespace quillet
