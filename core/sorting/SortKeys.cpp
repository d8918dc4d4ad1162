#include "core/sorting/SortKeys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>
#include <type_traits>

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

}  // namespace

void AppendSortKey(std::string &key, const ImageRow &row, int sortKey)
{
    const NameExtView parts = SplitNameExtView(row.Name);
    const std::string_view caption = parts.Ext;
    const std::string_view name = parts.Name;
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

std::string SortKeyText(const ImageRow &row, int sortKey)
{
    std::string key;
    AppendSortKey(key, row, sortKey);
    return key;
}

namespace {

// Whether a row's fields, compared one after the other, order as its key text does. A
// byte at or below the field's end would, in the text, meet the bytes of the next field
// where a field-by-field comparison sees the end of the shorter one.
bool FieldsOrderAsText(std::string_view fileName)
{
    static_assert(SortFieldEnd == '\x01');
    // Eight bytes at a time: a byte below 2 is one whose value minus 2 borrows into its
    // high bit while its own high bit is clear.
    constexpr std::uint64_t twos = 0x0202020202020202u, high = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= fileName.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, fileName.data() + i, 8);
        if ((bytes - twos) & ~bytes & high)
            break;
    }
    for (; i < fileName.size(); ++i) {
        if (static_cast<unsigned char>(fileName[i]) <= static_cast<unsigned char>(SortFieldEnd))
            return false;
    }
    return true;
}

// Bytes [depth, depth + 8) of field with the ASCII letters folded, as one number that
// orders as they do; bytes past the end count as 0, below any byte a field may hold.
// All eight at once: a byte from 'a' to 'z' loses 0x20, no other byte changes.
std::uint64_t FoldedHead(std::string_view field, std::size_t depth)
{
    if (depth >= field.size())
        return 0;
    std::uint64_t bytes = 0;  // the first byte lowest
    std::memcpy(&bytes, field.data() + depth, std::min<std::size_t>(8, field.size() - depth));
    constexpr std::uint64_t ones = 0x0101010101010101u, high = 0x8080808080808080u;
    const std::uint64_t low7 = bytes & ~high;
    const std::uint64_t fromA = low7 + (0x80 - 'a') * ones;     // high bit: at least 'a'
    const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * ones;  // high bit: beyond 'z'
    const std::uint64_t lower = fromA & ~pastZ & ~bytes & high;
    bytes -= lower >> 2;
    if constexpr (std::endian::native == std::endian::little)
        bytes = __builtin_bswap64(bytes);
    return bytes;
}

// Sorts positions[0, count) stably by keys[position] ascending, 11 bits at a time from
// the lowest; a digit that every key shares costs no pass. The keys stay where they
// are, by position; scratch holds count entries. The result ends in positions.
template <typename Key>
void RadixSort(std::uint32_t *positions, std::uint32_t *scratch, std::size_t count, const Key *keys)
{
    if (count < 2)
        return;
    constexpr int digitBits = 11, digits = 1 << digitBits;
    constexpr int passes = (int(sizeof(Key)) * 8 + digitBits - 1) / digitBits;
    std::vector<std::array<std::uint32_t, digits>> counts(passes);
    for (std::size_t i = 0; i < count; ++i) {
        Key key = keys[positions[i]];
        for (auto &digitCounts : counts) {
            ++digitCounts[key & (digits - 1)];
            key >>= digitBits;
        }
    }
    std::uint32_t *from = positions, *to = scratch;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * digitBits;
        auto &digitCounts = counts[std::size_t(pass)];
        if (digitCounts[(keys[from[0]] >> shift) & (digits - 1)] == count)
            continue;
        std::uint32_t sum = 0;
        for (std::uint32_t &next : digitCounts) {
            const std::uint32_t n = next;
            next = sum;
            sum += n;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t position = from[i];
            to[digitCounts[(keys[position] >> shift) & (digits - 1)]++] = position;
        }
        std::swap(from, to);
    }
    if (from != positions)
        std::copy(from, from + count, positions);
}

// Ranks the names (or the captions) of all rows by their folded bytes: equal fields
// share a rank, ranks count from 0 without gaps. Eight bytes at a time: the next eight
// bytes of every row still in a group of rows that agree so far are read in listing
// order (not at random, which would wait on memory for every row), then each such group
// is sorted by them and splits where they differ.
class FieldRanker {
public:
    FieldRanker(const std::vector<ImageRow> &rows, bool captions) : rows_(rows), captions_(captions) {}

    // Fills ranks by listing position. firstRead(position, row, parts) sees every row
    // once, in order, while the first heads are read; false from it ends the ranking.
    // False when firstRead ended it or the ranks outgrow Rank.
    template <typename Rank, typename FirstRead>
    bool Run(std::vector<Rank> &ranks, const FirstRead &firstRead)
    {
        const std::size_t count = rows_.size();
        heads_.resize(count);
        longer_.assign(count, false);
        // Memory is short with a million rows shown: 32-bit ranks serve as the sort's
        // scratch space until they are filled in.
        std::vector<std::uint32_t> ownScratch;
        std::vector<std::uint32_t> &scratch = [&]() -> std::vector<std::uint32_t> & {
            if constexpr (std::is_same_v<Rank, std::uint32_t>)
                return ranks;
            else
                return ownScratch;
        }();
        for (std::size_t position = 0; position < count; ++position) {
            const ImageRow &row = rows_[position];
            const NameExtView parts = SplitNameExtView(row.Name);
            if (!firstRead(position, row, parts))
                return false;
            ReadHead(std::uint32_t(position), captions_ ? parts.Ext : parts.Name, 0);
        }
        positions_.resize(count);
        scratch.resize(count);
        scratch_ = scratch.data();
        starts_.assign(count + 1, false);
        open_.assign(count, false);
        std::iota(positions_.begin(), positions_.end(), std::uint32_t(0));
        starts_[0] = starts_[count] = true;
        open_[0] = true;
        for (std::size_t depth = 0;; depth += 8) {
            const std::size_t openRows = SplitOpenGroups();
            if (openRows == 0)
                break;
            ReadHeads(depth + 8, openRows);
        }
        heads_ = std::vector<std::uint64_t>();
        ownScratch = std::vector<std::uint32_t>();
        longer_ = std::vector<bool>();

        std::size_t groups = 0;
        for (std::size_t k = 0; k < count; ++k)
            groups += starts_[k];
        if (groups > std::size_t(std::numeric_limits<Rank>::max()) + 1)
            return false;
        ranks.resize(count);
        Rank rank = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0 && starts_[k])
                ++rank;
            ranks[positions_[k]] = rank;
        }
        return true;
    }

private:
    static constexpr std::size_t SmallGroup = 256;

    std::string_view Field(std::uint32_t position) const
    {
        const NameExtView parts = SplitNameExtView(rows_[position].Name);
        return captions_ ? parts.Ext : parts.Name;
    }

    void ReadHead(std::uint32_t position, std::string_view field, std::size_t depth)
    {
        heads_[position] = FoldedHead(field, depth);
        longer_[position] = field.size() > depth + 8;
    }

    // The heads at depth of the rows in open groups.
    void ReadHeads(std::size_t depth, std::size_t openRows)
    {
        const std::size_t count = rows_.size();
        // Reading every row in order beats reading a few at random, down to a small share.
        if (openRows * 16 >= count) {
            for (std::size_t position = 0; position < count; ++position)
                ReadHead(std::uint32_t(position), Field(std::uint32_t(position)), depth);
        } else {
            ForEachOpenGroup([&](std::size_t begin, std::size_t end) {
                for (std::size_t k = begin; k < end; ++k)
                    ReadHead(positions_[k], Field(positions_[k]), depth);
            });
        }
    }

    // The groups of rows that agree so far but may differ after: sorted by their heads
    // and split where these differ. Returns the rows still in such groups.
    std::size_t SplitOpenGroups()
    {
        std::size_t stillOpen = 0;
        ForEachOpenGroup([&](std::size_t begin, std::size_t end) {
            std::uint32_t *first = positions_.data() + begin;
            if (end - begin <= SmallGroup) {
                std::sort(first, positions_.data() + end,
                          [&](std::uint32_t a, std::uint32_t b) { return heads_[a] < heads_[b]; });
            } else {
                RadixSort(first, scratch_ + begin, end - begin, heads_.data());
            }
            std::size_t group = begin;
            bool longer = false;
            for (std::size_t k = begin; k <= end; ++k) {
                if (k == end || (k > begin && heads_[positions_[k]] != heads_[positions_[k - 1]])) {
                    starts_[group] = true;
                    open_[group] = longer && k - group > 1;
                    if (open_[group])
                        stillOpen += k - group;
                    group = k;
                    longer = false;
                }
                if (k < end)
                    longer = longer || longer_[positions_[k]];
            }
        });
        return stillOpen;
    }

    // Calls visit(begin, end) for each group open at the start of the call.
    template <typename Visit>
    void ForEachOpenGroup(const Visit &visit)
    {
        const std::size_t count = rows_.size();
        for (std::size_t begin = 0; begin < count;) {
            std::size_t end = begin + 1;
            while (!starts_[end])
                ++end;
            if (open_[begin])
                visit(begin, end);
            begin = end;
        }
    }

    const std::vector<ImageRow> &rows_;
    const bool captions_;
    std::vector<std::uint64_t> heads_;   // by listing position
    std::vector<bool> longer_;           // by listing position: the field goes on past the head
    std::vector<std::uint32_t> positions_;  // listing positions, sorted so far
    std::uint32_t *scratch_ = nullptr;      // as many
    std::vector<bool> starts_;           // by sorted index: a group begins here; one past the end too
    std::vector<bool> open_;             // by sorted index, at a group's beginning: it needs more bytes
};

// The captions' ranks when they are few and short, as a listing's are (the filter lets
// only a few extensions in): each caption is its 8-byte head, and the distinct heads are
// ranked among themselves once all are met.
class FewCaptions {
public:
    explicit FewCaptions(std::size_t count) : indexes_(count) {}

    // False once a caption is longer than a head or there are more than 256.
    bool Add(std::size_t position, std::string_view caption)
    {
        if (!fit_ || caption.size() > 8)
            return fit_ = false;
        const std::uint64_t head = FoldedHead(caption, 0);
        // The last few heads met, by a hash: most rows find theirs at once.
        Recent &recent = recent_[std::size_t((head * 0x9E3779B97F4A7C15u) >> 58)];
        if (!recent.known || recent.head != head) {
            const std::size_t index = std::size_t(std::find(heads_.begin(), heads_.end(), head) - heads_.begin());
            if (index == heads_.size()) {
                if (heads_.size() == 256)
                    return fit_ = false;
                heads_.push_back(head);
            }
            recent = {head, std::uint8_t(index), true};
        }
        indexes_[position] = recent.index;
        return true;
    }

    // The ranks by listing position, when every caption fitted.
    bool Rank(std::vector<std::uint8_t> &ranks)
    {
        if (!fit_)
            return false;
        std::vector<std::size_t> byHead(heads_.size());
        std::iota(byHead.begin(), byHead.end(), std::size_t(0));
        std::sort(byHead.begin(), byHead.end(), [&](std::size_t a, std::size_t b) { return heads_[a] < heads_[b]; });
        std::array<std::uint8_t, 256> rankOfIndex{};
        for (std::size_t rank = 0; rank < byHead.size(); ++rank)
            rankOfIndex[byHead[rank]] = std::uint8_t(rank);
        for (std::uint8_t &index : indexes_)
            index = rankOfIndex[index];
        ranks = std::move(indexes_);
        return true;
    }

private:
    struct Recent {
        std::uint64_t head = 0;
        std::uint8_t index = 0;
        bool known = false;
    };

    std::vector<std::uint64_t> heads_;  // in the order first met
    std::array<Recent, 64> recent_{};
    std::vector<std::uint8_t> indexes_;  // into heads_, by listing position
    bool fit_ = true;
};

// A key's fields as one unsigned number of up to 128 bits, most significant first.
struct PackedKey {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    void Push(std::uint32_t value, unsigned bits)
    {
        if (bits == 0)
            return;
        High = (High << bits) | (Low >> (64 - bits));
        Low = (Low << bits) | value;
    }

    // 32 bits of the number, word 0 the lowest.
    std::uint32_t Word(int word) const
    {
        const std::uint64_t half = word < 2 ? Low : High;
        return std::uint32_t(word % 2 ? half >> 32 : half);
    }
};

template <typename Rank>
unsigned BitsFor(const std::vector<Rank> &values)
{
    return values.empty() ? 0 : unsigned(std::bit_width(std::uint32_t(*std::max_element(values.begin(), values.end()))));
}

}  // namespace

void SortRanks::Clear()
{
    made_ = false;
    allByText_ = false;
    nameBits_ = captionBits_ = widthBits_ = heightBits_ = 0;
    // Assigning {} would keep the memory.
    byText_ = std::vector<std::uint32_t>();
    names_ = std::vector<std::uint32_t>();
    captions_ = std::vector<std::uint8_t>();
}

namespace {

// Takes the rows at the positions byText (few, in listing order) out of order, which
// holds every row ordered by the tuples, and puts them back where their key texts
// place them among the others, which the tuples ordered as their texts do.
void PlaceByText(const std::vector<ImageRow> &rows, const SortState &state, const std::vector<std::uint32_t> &byText,
                 RowOrder &order)
{
    std::vector<bool> placedLater(rows.size(), false);
    for (std::uint32_t position : byText)
        placedLater[position] = true;
    order.erase(std::remove_if(order.begin(), order.end(), [&](std::uint32_t p) { return placedLater[p]; }),
                order.end());

    const bool descending = state.SortDescending != 0;
    const auto before = [&](const std::string &a, std::uint32_t positionA, const std::string &b, std::uint32_t positionB) {
        const int c = a.compare(b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return positionA < positionB;
    };
    struct Placed {
        std::string key;
        std::uint32_t position;
        std::size_t at = 0;  // how many of the others come first
    };
    std::vector<Placed> placed;
    for (std::uint32_t position : byText)
        placed.push_back({SortKeyText(rows[position], state.SortKey), position});
    std::sort(placed.begin(), placed.end(),
              [&](const Placed &a, const Placed &b) { return before(a.key, a.position, b.key, b.position); });
    std::string key;
    std::size_t from = 0;
    for (Placed &row : placed) {
        const auto at = std::partition_point(order.begin() + std::ptrdiff_t(from), order.end(), [&](std::uint32_t p) {
            key.clear();
            AppendSortKey(key, rows[p], state.SortKey);
            return before(key, p, row.key, row.position);
        });
        row.at = from = std::size_t(at - order.begin());
    }
    // From the back, each block of the others moves past the rows placed before it.
    std::size_t end = order.size();
    order.resize(rows.size());
    for (std::size_t i = placed.size(); i-- > 0;) {
        std::move_backward(order.begin() + std::ptrdiff_t(placed[i].at), order.begin() + std::ptrdiff_t(end),
                           order.begin() + std::ptrdiff_t(end + i + 1));
        order[placed[i].at + i] = placed[i].position;
        end = placed[i].at;
    }
}

}  // namespace

RowOrder SortedOrder(const std::vector<ImageRow> &rows, const SortState &state, SortRanks &ranks)
{
    if (!state.IsSorted() || rows.size() < 2) {
        RowOrder order(rows.size());
        std::iota(order.begin(), order.end(), std::uint32_t(0));
        return order;
    }
    if (!ranks.made_) {
        // One pass over the rows checks the names, reads their first heads and their
        // captions and measures the sizes; the names' ranks follow. Past a few rows to
        // place by their texts, the texts order them all.
        ranks.made_ = true;
        FewCaptions captions(rows.size());
        bool fewCaptions = true;
        std::uint32_t maxWidth = 0, maxHeight = 0;
        const std::size_t mostByText = rows.size() / 64;
        const auto firstRead = [&](std::size_t position, const ImageRow &row, const NameExtView &parts) {
            maxWidth = std::max(maxWidth, row.Size.Width);
            maxHeight = std::max(maxHeight, row.Size.Height);
            fewCaptions = fewCaptions && captions.Add(position, parts.Ext);
            if (!FieldsOrderAsText(row.Name))
                ranks.byText_.push_back(std::uint32_t(position));
            return ranks.byText_.size() <= mostByText;
        };
        const auto noMore = [](std::size_t, const ImageRow &, const NameExtView &) { return true; };
        ranks.allByText_ = rows.size() > std::numeric_limits<std::uint32_t>::max() ||
                           !FieldRanker(rows, false).Run(ranks.names_, firstRead) ||
                           !(captions.Rank(ranks.captions_) || FieldRanker(rows, true).Run(ranks.captions_, noMore));
        if (ranks.allByText_) {
            ranks.byText_ = std::vector<std::uint32_t>();
            ranks.names_ = std::vector<std::uint32_t>();
            ranks.captions_ = std::vector<std::uint8_t>();
        } else {
            ranks.nameBits_ = BitsFor(ranks.names_);
            ranks.captionBits_ = BitsFor(ranks.captions_);
            ranks.widthBits_ = unsigned(std::bit_width(maxWidth));
            ranks.heightBits_ = unsigned(std::bit_width(maxHeight));
        }
    }
    if (ranks.allByText_)
        return SortedOrderByText(rows, state);

    // Each field takes the bits its largest value needs, so that most keys take one or
    // two 32-bit words, and the radix sort passes only over the digits where they differ.
    const unsigned nameBits = ranks.nameBits_, captionBits = ranks.captionBits_, widthBits = ranks.widthBits_,
                   heightBits = ranks.heightBits_;
    const int sortKey = state.SortKey;
    const auto packed = [&](std::size_t position) {
        const ImageRow &row = rows[position];
        const std::uint32_t width = row.Size.Width, height = row.Size.Height;
        const std::uint32_t name = ranks.names_[position], caption = ranks.captions_[position];
        PackedKey key;
        switch (sortKey) {
        case skExtension:
            key.Push(caption, captionBits), key.Push(width, widthBits), key.Push(height, heightBits);
            key.Push(name, nameBits);
            break;
        case skWidth:
            key.Push(width, widthBits), key.Push(caption, captionBits), key.Push(height, heightBits);
            key.Push(name, nameBits);
            break;
        case skHeight:
            key.Push(height, heightBits), key.Push(caption, captionBits), key.Push(width, widthBits);
            key.Push(name, nameBits);
            break;
        default:
            key.Push(name, nameBits), key.Push(caption, captionBits), key.Push(width, widthBits);
            key.Push(height, heightBits);
            break;
        }
        return key;
    };

    // Descending sorts the complements ascending: still stable, so equal keys keep their
    // listing order. The key sorts 32 bits at a time from its lowest word, each word
    // taken afresh from the rows, which keeps the memory the sort takes small.
    const std::uint32_t flip = state.SortDescending ? ~std::uint32_t(0) : 0;
    const std::size_t count = rows.size();
    RowOrder order(count);
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    std::vector<std::uint32_t> scratch(count), keys(count);
    const int words = std::max(1, int(nameBits + captionBits + widthBits + heightBits + 31) / 32);
    for (int word = 0; word < words; ++word) {
        for (std::size_t i = 0; i < count; ++i)
            keys[i] = packed(i).Word(word) ^ flip;
        RadixSort(order.data(), scratch.data(), count, keys.data());
    }
    if (!ranks.byText_.empty()) {
        scratch = std::vector<std::uint32_t>();
        keys = std::vector<std::uint32_t>();
        PlaceByText(rows, state, ranks.byText_, order);
    }
    return order;
}

RowOrder SortedOrder(const std::vector<ImageRow> &rows, const SortState &state)
{
    SortRanks ranks;
    return SortedOrder(rows, state, ranks);
}

namespace {

// The first eight bytes of key from start, as one number that orders as they do.
std::uint64_t HeadAt(const std::string &key, std::size_t start)
{
    std::uint64_t head = 0;
    for (std::size_t k = 0; k < 8; ++k)
        head = (head << 8) | (start + k < key.size() ? std::uint8_t(key[start + k]) : 0u);
    return head;
}

}  // namespace

RowOrder SortedOrderByText(const std::vector<ImageRow> &rows, const SortState &state)
{
    RowOrder order(rows.size());
    std::iota(order.begin(), order.end(), std::uint32_t(0));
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
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t start = keys.size();
        AppendSortKey(keys, rows[i], state.SortKey);
        entries[i] = {HeadAt(keys, start), HeadAt(keys, start + 8), start, keys.size() - start, i};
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
        order[i] = std::uint32_t(entries[i].position);
    return order;
}

}  // namespace quillet
