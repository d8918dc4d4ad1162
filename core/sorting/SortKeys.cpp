#include "core/sorting/SortKeys.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "core/FileListing.h"
#include "core/text/AsciiCase.h"

namespace quillet {

namespace {

void AppendFolded(std::string &key, std::string_view field)
{
    AppendAsciiUpper(key, field);
    key.push_back(SortFieldEnd);
}

void AppendHex(std::string &key, std::uint32_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = (SortHexDigits - 1) * 4; shift >= 0; shift -= 4)
        key.push_back(digits[(value >> shift) & 0xF]);
    key.push_back(SortFieldEnd);
}

// Keys are built into one buffer; keeps the name and extension strings between rows.
class KeyBuilder {
public:
    void Append(std::string &key, const ImageRow &row, int sortKey)
    {
        SplitNameExt(row.Name, false, parts_);
        const std::string &caption = parts_.Ext;
        const std::string &name = parts_.Name;
        const std::uint32_t width = row.Size.Width;
        const std::uint32_t height = row.Size.Height;
        switch (sortKey) {
        case skExtension:
            AppendFolded(key, caption);
            AppendHex(key, width);
            AppendHex(key, height);
            AppendFolded(key, name);
            break;
        case skWidth:
            AppendHex(key, width);
            AppendFolded(key, caption);
            AppendHex(key, height);
            AppendFolded(key, name);
            break;
        case skHeight:
            AppendHex(key, height);
            AppendFolded(key, caption);
            AppendHex(key, width);
            AppendFolded(key, name);
            break;
        case skName:
            AppendFolded(key, name);
            AppendFolded(key, caption);
            AppendHex(key, width);
            AppendHex(key, height);
            break;
        default:
            break;
        }
    }

private:
    tNameExt parts_;
};

}  // namespace

void AppendSortKey(std::string &key, const ImageRow &row, int sortKey)
{
    KeyBuilder().Append(key, row, sortKey);
}

std::string SortKeyText(const ImageRow &row, int sortKey)
{
    std::string key;
    AppendSortKey(key, row, sortKey);
    return key;
}

std::vector<std::size_t> SortedOrder(const std::vector<ImageRow> &rows, const SortState &state)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (!state.IsSorted() || rows.size() < 2)
        return order;

    // Each entry carries the first 8 bytes of its key as a number, so that most
    // comparisons touch neither the key buffer nor the bytes one at a time.
    struct Entry {
        std::uint64_t head;
        std::size_t start;
        std::size_t length;
        std::size_t position;
    };
    std::string keys;
    keys.reserve(rows.size() * 48);
    std::vector<Entry> entries(rows.size());
    KeyBuilder builder;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t start = keys.size();
        builder.Append(keys, rows[i], state.SortKey);
        std::uint64_t head = 0;
        for (std::size_t k = 0; k < 8; ++k)
            head = (head << 8) | (start + k < keys.size() ? std::uint8_t(keys[start + k]) : 0u);
        entries[i] = {head, start, keys.size() - start, i};
    }

    // std::string_view compares its bytes as unsigned char, as the keys require.
    const char *base = keys.data();
    const bool descending = state.SortDescending != 0;
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        int c = a.head < b.head ? -1 : a.head > b.head ? 1 : 0;
        if (c == 0)
            c = std::string_view(base + a.start, a.length).compare(std::string_view(base + b.start, b.length));
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a.position < b.position;
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].position;
    return order;
}

}  // namespace quillet
