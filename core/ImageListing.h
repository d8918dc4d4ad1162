#pragma once
// The image rows of one folder under a filter: what the main list shows and what the
// command-line scanner prints, with the totals the statistics read.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileListing.h"
#include "core/ImageGroups.h"
#include "core/ImageProbe.h"

namespace quillet {

// The upper-case mask text of a filter index: "ICO;BMP;...;WMF;" for 0, "GIF;" for 3,
// from the mask entries of the rows of kinds ("HEIC;HEIF;" for a row of two extensions).
// Index 0, or an index the set does not list, joins the entries of every listed row.
std::string FilterMasks(int filterIndex, const KindSet &kinds = {});

// The filter index of a kind's name such as "png" (any case) among the listed kinds; -1
// when unknown.
int FilterIndexOfName(std::string_view name, const KindSet &kinds = {});

// One row of a folder's listing. The folder is the listing's, kept once by its owner.
// The small fields after the size, so that a row takes 48 bytes, not 56.
struct ImageRow {
    std::string Name;  // the file's name as the file system spells it
    ImageSize Size;
    ImageKind Kind = ikNone;
    ImageGroup Group = igNone;
    SizeClass Class = scOther;
};

struct ImageListTotals {
    std::uint64_t FilesSeen = 0;  // every non-dot file of the folder, image or not
    std::uint64_t ReadErrors = 0;
    GroupCountArray GroupCounts{};
    std::array<std::uint64_t, SizeClassCount> SizeClassCounts{};
};

// Called before probing file index of count; returning false stops the load early
// (the rows so far stay).
using LoadStep = std::function<bool(std::size_t index, std::size_t count)>;

// Lists folder under the filter and probes every file, several at once (readers as for
// OrderedProbe; AutoProbeReaders: as many as the volume rewards), the rows in listing
// order; the rows hold the names, the folder is the caller's. Returns false when step
// stopped it.
bool LoadImageRows(const std::string &folder, int filterIndex, std::vector<ImageRow> &rows,
                   ImageListTotals &totals, const LoadStep &step = {}, const KindSet &kinds = {},
                   std::size_t readers = 0);

// What StreamListedRows lists and how.
struct RowListing {
    int FilterIndex = 0;
    KindSet Kinds;  // the kinds listed
    // Also every subfolder, hidden ones included, as the statistics by folders walk
    // them; each row's Name is then its path below the folder ("A/B/x.png").
    bool Tree = false;
    ProbeRule Rule = ProbeRule::ByName;
    std::size_t Readers = 0;  // as for OrderedProbe; 0: as many as the volume rewards
};

// Called with a subfolder of a tree listing that could not be opened ("A/B/"), after the
// rows of the files before it.
using UnreadableFolderStep = std::function<void(const std::string &relativeFolder)>;

// The rows of folder (and with listing.Tree of its whole tree, in the walk's order,
// depth first), handed to row one by one as they are probed; memory stays flat however
// many files the folder or tree holds. FilesSeen counts the files of every folder walked.
void StreamListedRows(const std::string &folder, const RowListing &listing, ImageListTotals &totals,
                      const std::function<void(ImageRow &)> &row, const UnreadableFolderStep &unreadable = {});
// The rows of LoadImageRows handed to row one by one in listing order as they are
// probed; listed gets the number of listed files once the listing stands, before the
// first row; keepGoing is asked before each file is probed, and false ends the load (the
// rows of the files before it still come). Returns false when keepGoing ended it.
bool ForEachImageRow(const std::string &folder, int filterIndex, ImageListTotals &totals,
                     const std::function<void(std::size_t count)> &listed,
                     const std::function<void(ImageRow &)> &row, const std::function<bool(std::size_t index)> &keepGoing,
                     const KindSet &kinds = {}, std::size_t readers = 0);

// The same rows as LoadImageRows with filter index filterIndex, handed to row one by one
// in listing order as they are probed, so that memory stays flat however many files the
// folder holds; totals as LoadImageRows. For a caller that keeps no rows.
void StreamImageRows(const std::string &folder, int filterIndex, ImageListTotals &totals,
                     const std::function<void(ImageRow &)> &row, const KindSet &kinds = {},
                     std::size_t readers = 0);

}  // namespace quillet
