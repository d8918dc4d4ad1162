#include "core/NameOrder.h"
#include "core/DisplayText.h"

#include <algorithm>

#include <QByteArray>
#include <QCollator>
#include <QCollatorSortKey>
#include <QFile>
#include <QLocale>
#include <QString>

namespace quillet {

namespace {

template <typename Key, typename Less>
std::vector<std::size_t> OrderByKeys(std::vector<std::pair<Key, std::size_t>> &keys, Less less)
{
    std::stable_sort(keys.begin(), keys.end(), [&less](const auto &a, const auto &b) { return less(a.first, b.first); });
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const auto &key : keys)
        order.push_back(key.second);
    return order;
}

}  // namespace

std::vector<std::size_t> NameOrder(const std::vector<const std::string *> &names)
{
    if (QLocale().language() == QLocale::C) {
        // The C locale collates by code point and heeds case whatever it is asked; the
        // case is folded away first, so that "alpha" comes before "Beta" here as well.
        std::vector<std::pair<QString, std::size_t>> keys;
        keys.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            keys.emplace_back(DisplayText(*names[i]).toCaseFolded(), i);
        return OrderByKeys(keys, [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    }
    QCollator collator;  // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One sort key per name: comparing keys is much cheaper than collating strings.
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(DisplayText(*names[i])), i);
    return OrderByKeys(keys, [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b) < 0; });
}

}  // namespace quillet
