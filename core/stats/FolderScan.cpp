#include "core/stats/FolderScan.h"

#include <numeric>

#include <QElapsedTimer>

#include "core/FileListing.h"
#include "core/FolderWalk.h"
#include "core/ImageProbe.h"
#include "core/NameOrder.h"

namespace quillet {

namespace {

class TreeScan : public FolderVisitor {
public:
    TreeScan(ScanResults &results, ScanStep &step) : results_(results), step_(step) {}

    bool Stopped() override { return step_.Stopped(); }

    void Folder(const FolderWalk &walk, bool readable) override
    {
        ++results_.ScanFolders;
        const std::size_t depth = walk.Depth();
        if (depth > 0)
            step_.Folder();
        // A row is made when the folder's first image is found: only those show.
        rowOfDepth_.resize(depth + 1);
        rowOfDepth_.back() = NoRow;
        if (!readable)
            step_.UnreadableFolder(Key(walk));
    }

    void File(const FolderWalk &walk, const WalkedFile &file) override
    {
        ++results_.ScanFiles;
        step_.File();
        if (!file.Regular || !file.Matches)
            return;  // FIFOs, sockets, devices, dangling links: files, but never opened
        ImageSize size;
        const ImageKind kind = ProbeImageSizeAt(file.FolderFd, file.Name, size);
        const ImageGroup group = KindToGroup(kind);
        const SizeClass sizeClass = SizeToClass(size);
        ++results_.ScanSizeClassCounts[sizeClass];
        ++results_.ScanGroupCounts[group];
        if (size.Unreadable) {
            ++results_.ReadErrors;
            step_.UnreadableFile(Key(walk), file.Name);
        }
        if (group != igNone) {
            ++results_.ScanFound;
            step_.Found();
            std::size_t &row = rowOfDepth_[walk.Depth()];
            if (row == NoRow) {
                row = results_.FolderRows.size();
                results_.FolderRows.push_back(FolderRow{Key(walk)});
            }
            FolderRow &folderRow = results_.FolderRows[row];
            folderRow.Groups |= std::uint16_t(1u << group);
            ++folderRow.Images;
        }
    }

private:
    static constexpr std::size_t NoRow = ~std::size_t(0);

    static std::string Key(const FolderWalk &walk)
    {
        return walk.Depth() == 0 ? std::string("..") : "../" + walk.RelativeFolder();
    }

    ScanResults &results_;
    ScanStep &step_;
    std::vector<std::size_t> rowOfDepth_;  // index into FolderRows, per open level
};

}  // namespace

std::uint64_t ScanResults::Images() const
{
    return std::accumulate(ScanGroupCounts.begin() + 1, ScanGroupCounts.end(), std::uint64_t(0));
}

void ScanFolder(const std::string &folder, std::string_view masks, ScanResults &results, ScanStep *step)
{
    results = ScanResults{};
    results.ScannedFolder = WithTrailingSlash(folder);
    ScanStep noStep;
    ScanStep &steps = step ? *step : noStep;
    QElapsedTimer clock;
    clock.start();
    TreeScan scan(results, steps);
    FolderWalk(FolderWalkRules{true, true}, masks).Run(results.ScannedFolder, scan);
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
