#pragma once
// The composite keys by which the main list sorts. Each key joins four fields, each
// followed by the byte 01 (so that a shorter field sorts before a longer one that
// begins with it); widths and heights are fixed-width upper-case hexadecimal, so that
// their text order is their numeric order. Keys compare byte by byte with only the
// ASCII letters folded to upper case, which is done once while the key is built.

#include <cstddef>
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

// The listing positions (indexes into rows) in the order of state: keys are built
// once per call and positions sorted by them. Rows whose keys are equal keep their
// listing order in either direction; unsorted is the listing order itself.
std::vector<std::size_t> SortedOrder(const std::vector<ImageRow> &rows, const SortState &state);

}  // namespace quillet
