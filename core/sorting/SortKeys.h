#pragma once
// The composite keys by which the main list sorts. Each key joins four fields, each
// followed by the byte 01 (so that a shorter field sorts before a longer one that
// begins with it); widths and heights are fixed-width upper-case hexadecimal, so that
// their text order is their numeric order. Keys compare byte by byte with only the
// ASCII letters folded to upper case, which is done once while the key is built.
//
// The key texts define the order. A sort ranks each row's name and caption once among
// all of the rows' (SortRanks) and orders fixed-size integer tuples, which give the same
// order as the texts; only a row whose name holds a byte at or below the field's end is
// placed by its key text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ImageListing.h"
#include "core/sorting/SortState.h"

namespace quillet {

// Sizes are 32-bit, so a dimension takes 8 hexadecimal digits; 4 would cut 65536 to 0.
inline constexpr int SortHexDigits = 8;
inline constexpr char SortFieldEnd = '\x01';

// Appends the key of one row for sortKey 0..3 (nothing for unsorted). Fields by key:
//   0 extension: caption, hex width, hex height, name
//   1 width:     hex width, caption, hex height, name
//   2 height:    hex height, caption, hex width, name
//   3 name:      name, caption, hex width, hex height
// The caption is the extension without its dot, the name is the file name without
// folder and extension, both taken from the path as the file system spells it.
void AppendSortKey(std::string &key, const ImageRow &row, int sortKey);
std::string SortKeyText(const ImageRow &row, int sortKey);

// Listing positions (indexes into a vector of rows) in the order they are shown.
using RowOrder = std::vector<std::uint32_t>;

// The rank of every row's name and of its caption among those of all rows (equal
// folded texts share a rank), made by the first sort of a set of rows and kept for the
// next ones: the owner of the rows calls Clear whenever they change.
class SortRanks {
public:
    void Clear();

private:
    friend RowOrder SortedOrder(const std::vector<ImageRow> &, const SortState &, SortRanks &);

    bool made_ = false;
    bool allByText_ = false;  // the key texts order every row
    // The rows whose names hold a byte that only the key texts order rightly, by listing
    // position; few of them, or allByText_.
    std::vector<std::uint32_t> byText_;
    std::vector<std::uint32_t> names_;     // by listing position
    std::vector<std::uint8_t> captions_;   // by listing position; more captions sort by text
    // The bits that the largest rank, width and height take.
    unsigned nameBits_ = 0, captionBits_ = 0, widthBits_ = 0, heightBits_ = 0;
};

// The listing positions (indexes into rows) in the order of state: the order of the
// rows' key texts. Rows whose keys are equal keep their listing order in either
// direction; unsorted is the listing order itself. ranks must belong to rows.
RowOrder SortedOrder(const std::vector<ImageRow> &rows, const SortState &state, SortRanks &ranks);
// The same for rows sorted once.
RowOrder SortedOrder(const std::vector<ImageRow> &rows, const SortState &state);

// The same order, from the key texts themselves: every key built once and positions
// sorted by them. Slower; what the ranks stand for.
RowOrder SortedOrderByText(const std::vector<ImageRow> &rows, const SortState &state);

}  // namespace quillet
