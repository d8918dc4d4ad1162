#include "core/NameOrder.h"
#include "core/DisplayText.h"

#include <algorithm>

#include <QByteArray>
#include <QCollator>
#include <QCollatorSortKey>
#include <QFile>

namespace quillet {

std::vector<std::size_t> NameOrder(const std::vector<const std::string *> &names)
{
    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One sort key per name: comparing keys is much cheaper than collating strings.
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(DisplayText(*names[i])), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const auto &key : keys)
        order.push_back(key.second);
    return order;
}

}  // namespace quillet
