#include "core/ImageListLoad.h"

#include <QElapsedTimer>

#include "core/jobs/Job.h"

namespace quillet {

namespace {

// Rows go over about 30 times a second: often enough for a count that climbs smoothly,
// seldom enough that the list's inserts cost nothing beside the probes.
constexpr qint64 BatchIntervalMs = 33;
// Progress counts go over every few files; the job keeps only the latest anyway.
constexpr std::size_t ProgressEvery = 64;

}  // namespace

void LoadImageListInBatches(JobControl &control, const std::string &folder, int filterIndex, const KindSet &kinds,
                            const std::function<void(ImageRowBatch &)> &batch)
{
    auto send = [&control, &batch](ImageRowBatch &&ready) {
        // The batch runs later on the owner's thread: it keeps its own copy of the receiver.
        control.Deliver([batch, ready = std::move(ready)]() mutable { batch(ready); });
    };
    ImageListTotals totals;
    std::size_t listed = 0;
    ImageRowBatch pending;
    QElapsedTimer sinceLast;
    sinceLast.start();
    const bool complete = ForEachImageRow(
        folder, filterIndex, totals,
        [&](std::size_t count) {
            listed = count;
            ImageRowBatch first;
            first.First = true;
            first.Listed = count;
            first.Totals = totals;
            send(std::move(first));
            control.Progress({0, count, 0, 0, 0});
        },
        [&](ImageRow &row) {
            pending.Rows.push_back(std::move(row));
            if (sinceLast.hasExpired(BatchIntervalMs)) {
                pending.Listed = listed;
                pending.Totals = totals;
                send(std::move(pending));
                pending = ImageRowBatch{};
                sinceLast.start();
            }
        },
        [&](std::size_t index) {
            if (index % ProgressEvery == 0)
                control.Progress({index, listed, 0, 0, 0});
            return !control.Cancelled();
        },
        kinds);
    control.Progress({listed, listed, 0, 0, 0});
    pending.Listed = listed;
    pending.Totals = totals;
    pending.Last = true;
    pending.Complete = complete;
    send(std::move(pending));
}

}  // namespace quillet
