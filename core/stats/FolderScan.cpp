#include "core/stats/FolderScan.h"

#include <deque>
#include <memory>
#include <numeric>

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "core/FileListing.h"
#include "core/FolderWalk.h"
#include "core/ImageProbe.h"
#include "core/NameOrder.h"
#include "core/OrderedProbe.h"

namespace quillet {

namespace {

class TreeScan : public FolderVisitor {
public:
    TreeScan(ScanResults &results, ScanStep &step, std::size_t readers, ProbeRule rule)
        : results_(results), step_(step), probe_(readers, [this](ProbedFile &file) { Probed(file); }, rule)
    {
    }

    bool Stopped() override { return step_.Stopped(); }

    void Folder(const FolderWalk &walk, bool readable) override
    {
        ++results_.ScanFolders;
        ++folderVisits_;
        const std::size_t depth = walk.Depth();
        if (depth > 0)
            step_.Folder();
        // A row is made when the folder's first image is found: only those show.
        visitOfDepth_.resize(depth + 1);
        visitOfDepth_.back() = std::make_shared<Visit>();
        if (!readable) {
            // Its warning comes after those of the files before it.
            probe_.Drain();
            step_.UnreadableFolder(Key(walk));
        }
    }

    void File(const FolderWalk &walk, const WalkedFile &file) override
    {
        ++results_.ScanFiles;
        step_.File();
        if (!file.Regular || !file.Matches)
            return;  // FIFOs, sockets, devices, dangling links: files, but never opened
        const std::shared_ptr<Visit> &visit = visitOfDepth_[walk.Depth()];
        if (visit->Key.empty())
            visit->Key = Key(walk);
        // The same folder as the last file unless the walk entered or left one since:
        // a level's descriptor changes only then.
        if (!folder_ || folderVisit_ != folderVisits_ || folderDepth_ != walk.Depth()) {
            // One at a time, the probe is done before the walk goes on: no copy needed.
            folder_ = probe_.Readers() == 1 ? std::make_shared<const ProbeFolder>(file.FolderFd, false)
                                            : ProbeFolder::Share(file.FolderFd);
            folderVisit_ = folderVisits_;
            folderDepth_ = walk.Depth();
        }
        visits_.push_back(visit);
        probe_.Add(folder_, file.Name);
        // Without a descriptor of its own the probe must be done while the walk holds one.
        if (!folder_->Owned())
            probe_.Drain();
    }

    // The files still in flight, before the walk closes its folders.
    void Finish()
    {
        probe_.Drain();
        folder_.reset();
    }

private:
    // One entry into a folder; its key is made with the first file that is probed.
    struct Visit {
        std::string Key;
        std::size_t Row = NoRow;  // index into FolderRows
    };

    static constexpr std::size_t NoRow = ~std::size_t(0);

    static std::string Key(const FolderWalk &walk)
    {
        return walk.Depth() == 0 ? std::string("..") : "../" + walk.RelativeFolder();
    }

    void Probed(ProbedFile &file)
    {
        const std::shared_ptr<Visit> visit = std::move(visits_.front());
        visits_.pop_front();
        const ImageGroup group = KindToGroup(file.Kind);
        const SizeClass sizeClass = SizeToClass(file.Size);
        ++results_.ScanSizeClassCounts[sizeClass];
        ++results_.ScanGroupCounts[group];
        if (file.Size.Unreadable) {
            ++results_.ReadErrors;
            step_.UnreadableFile(visit->Key, file.Name.c_str());
        }
        if (group != igNone) {
            ++results_.ScanFound;
            step_.Found();
            if (visit->Row == NoRow) {
                visit->Row = results_.FolderRows.size();
                results_.FolderRows.push_back(FolderRow{visit->Key});
            }
            FolderRow &folderRow = results_.FolderRows[visit->Row];
            folderRow.Groups |= std::uint16_t(1u << group);
            ++folderRow.Images;
        }
    }

    ScanResults &results_;
    ScanStep &step_;
    std::vector<std::shared_ptr<Visit>> visitOfDepth_;  // per open level
    std::deque<std::shared_ptr<Visit>> visits_;         // of each file in flight
    std::uint64_t folderVisits_ = 0;
    std::shared_ptr<const ProbeFolder> folder_;  // of the last file given to the probe
    std::uint64_t folderVisit_ = 0;
    std::size_t folderDepth_ = 0;
    OrderedProbe probe_;
};

}  // namespace

std::uint64_t ScanResults::Images() const
{
    return std::accumulate(ScanGroupCounts.begin() + 1, ScanGroupCounts.end(), std::uint64_t(0));
}

void ScanFolder(const std::string &folder, std::string_view masks, ScanResults &results, ScanStep *step,
                std::size_t readers, ProbeRule rule)
{
    results = ScanResults{};
    results.ScannedFolder = WithTrailingSlash(folder);
    ScanStep noStep;
    ScanStep &steps = step ? *step : noStep;
    QElapsedTimer clock;
    clock.start();
    FolderWalk walk(FolderWalkRules{true, true}, masks);
    std::size_t probeReaders = readers;
    if (probeReaders == AutoProbeReaders) {
        const int fd = ::open(results.ScannedFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        probeReaders = ProbeReadersFor(fd);
        if (fd >= 0)
            ::close(fd);
    }
    TreeScan scan(results, steps, probeReaders, rule);
    walk.Run(results.ScannedFolder, scan);
    scan.Finish();
    results.ScanTime = std::uint64_t(clock.elapsed());
    results.Stopped = steps.Stopped();
    SortFolderRows(results.FolderRows);
}

void SortFolderRows(FolderRowList &rows)
{
    SortByName(rows, [](const FolderRow &row) -> const std::string & { return row.Key; });
}

std::string TargetFolder(const std::string &scannedFolder, const std::string &key)
{
    std::string target = WithTrailingSlash(scannedFolder);
    if (key.size() > 3 && key.compare(0, 3, "../") == 0)
        target.append(key, 3);
    return target;
}

}  // namespace quillet
