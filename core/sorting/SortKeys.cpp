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

namespace {

// The sort key of SortKeyText in a compact form that orders the same: each number as
// its four bytes, most significant first, in place of eight hexadecimal digits and the
// field's end. Only where no name holds a byte at or below SortFieldEnd: such a byte
// could meet a number's byte at the same place, which the text form never lets happen.
class CompactKeyBuilder {
public:
    // False when the row's names ask for the text form.
    bool Append(std::string &key, const ImageRow &row, int sortKey)
    {
        SplitNameExt(row.Name, false, parts_);
        for (char c : row.Name) {
            if (static_cast<unsigned char>(c) <= static_cast<unsigned char>(SortFieldEnd))
                return false;
        }
        const std::string &caption = parts_.Ext;
        const std::string &name = parts_.Name;
        const std::uint32_t width = row.Size.Width;
        const std::uint32_t height = row.Size.Height;
        switch (sortKey) {
        case skExtension: Folded(key, caption), Number(key, width), Number(key, height), Folded(key, name); break;
        case skWidth: Number(key, width), Folded(key, caption), Number(key, height), Folded(key, name); break;
        case skHeight: Number(key, height), Folded(key, caption), Number(key, width), Folded(key, name); break;
        case skName: Folded(key, name), Folded(key, caption), Number(key, width), Number(key, height); break;
        default: break;
        }
        return true;
    }

private:
    static void Folded(std::string &key, std::string_view field) { AppendFolded(key, field); }
    static void Number(std::string &key, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            key.push_back(char((value >> shift) & 0xFF));
    }

    tNameExt parts_;
};

// The first eight bytes of key from start, as one number that orders as they do.
std::uint64_t HeadAt(const std::string &key, std::size_t start)
{
    std::uint64_t head = 0;
    for (std::size_t k = 0; k < 8; ++k)
        head = (head << 8) | (start + k < key.size() ? std::uint8_t(key[start + k]) : 0u);
    return head;
}

}  // namespace

std::vector<std::size_t> SortedOrder(const std::vector<ImageRow> &rows, const SortState &state)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (!state.IsSorted() || rows.size() < 2)
        return order;

    // Every key once, in one buffer; the sort compares two 8-byte heads first (the key's
    // first 16 bytes, most keys whole) and reaches the buffer only on a tie, then the
    // listing position, so that equal keys keep their order.
    struct Entry {
        std::uint64_t head;
        std::uint64_t next;
        std::size_t start;
        std::size_t length;
        std::size_t position;
    };
    std::string keys;
    keys.reserve(rows.size() * 32);
    std::vector<Entry> entries(rows.size());
    CompactKeyBuilder compact;
    bool compactKeys = true;
    for (std::size_t i = 0; i < rows.size() && compactKeys; ++i) {
        const std::size_t start = keys.size();
        compactKeys = compact.Append(keys, rows[i], state.SortKey);
        entries[i] = {HeadAt(keys, start), HeadAt(keys, start + 8), start, keys.size() - start, i};
    }
    if (!compactKeys) {
        keys.clear();
        KeyBuilder builder;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::size_t start = keys.size();
            builder.Append(keys, rows[i], state.SortKey);
            entries[i] = {HeadAt(keys, start), HeadAt(keys, start + 8), start, keys.size() - start, i};
        }
    }

    const char *base = keys.data();
    const bool descending = state.SortDescending != 0;
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        int c = a.head < b.head ? -1 : a.head > b.head ? 1 : a.next < b.next ? -1 : a.next > b.next ? 1 : 0;
        if (c == 0 && (a.length > 16 || b.length > 16 || a.length != b.length))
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
