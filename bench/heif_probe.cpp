// The HEIF header reader on a meta box packed with properties and associations (4,096
// and 226,440 in 256 KiB) against a plain HEIC: time per byte of meta box, as a ratio
// measured in the same run. A reader linear in the box's size keeps the ratio at a few
// tens (an association costs a few nanoseconds, a byte of the plain file less than
// one); one that matches every property against every association makes it thousands.
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchFigures.h"
#include "core/probe/ModernProbe.h"
#include "tests/probe/ModernFixtures.h"

namespace {

using namespace quillet;

// Seconds per call of the reader on bytes, the best of a few batches.
double SecondsPerRead(const QByteArray &bytes, int calls)
{
    const probe::Bytes head(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
    const probe::ReadAtFunction none;
    double best = 1e9;
    for (int batch = 0; batch < 3; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t sum = 0;
        for (int i = 0; i < calls; ++i)
            sum += probe::ReadHeifSize(head, none).Width;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (sum != std::uint64_t(calls) * 4032)
            std::fprintf(stderr, "wrong size read\n");
        best = std::min(best, took.count() / calls);
    }
    return best;
}

}  // namespace

int main()
{
    const QByteArray plain = test::HeifBytes({{1, 4032, 3024}}, 1);
    const QByteArray packed = test::HeifManyAssociationsBytes(4032, 3024);
    std::vector<double> ratios, packedTimes;
    for (int run = 0; run < 7; ++run) {
        const double plainTime = SecondsPerRead(plain, 20000);
        const double packedTime = SecondsPerRead(packed, 5);
        packedTimes.push_back(packedTime * 1e3);
        ratios.push_back((packedTime / double(packed.size())) / (plainTime / double(plain.size())));
    }
    const bench::Spread ratio = bench::SpreadOf(ratios), time = bench::SpreadOf(packedTimes);
    std::printf("HEIC of %lld bytes, 226,440 associations: %.3f ms per file (%.3f to %.3f)\n", qlonglong(packed.size()),
                time.Median, time.Min, time.Max);
    std::printf("time per byte against a plain HEIC of %lld bytes: %.2fx (%.2f to %.2f), 7 runs\n",
                qlonglong(plain.size()), ratio.Median, ratio.Min, ratio.Max);
    return 0;
}
