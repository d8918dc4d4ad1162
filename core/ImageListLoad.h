#pragma once
// The list load as a job's work: lists and probes a folder on the job's thread and hands
// the rows to the window's thread in batches, a few dozen times a second at most, so that
// the list fills and the count climbs while the window stays free.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/ImageListing.h"

namespace quillet {

class JobControl;

struct ImageRowBatch {
    std::vector<ImageRow> Rows;  // the next rows in listing order; none in the first batch
    ImageListTotals Totals;      // the totals with these rows counted
    std::size_t Listed = 0;      // the number of files the listing found
    bool First = false;          // the listing stands, no row probed yet
    bool Last = false;           // no rows follow
    bool Complete = false;       // with Last: every listed file has its row
};

// Run by a job: every batch goes to batch on the job's owner's thread, the first
// (First) as soon as the listing stands, the last (Last) at the end, also when the job
// was cancelled between (then with Complete false, unless the job is cancelled, which
// delivers nothing more at all).
void LoadImageListInBatches(JobControl &control, const std::string &folder, int filterIndex, const KindSet &kinds,
                            const std::function<void(ImageRowBatch &)> &batch);

}  // namespace quillet
