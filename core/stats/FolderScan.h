#pragma once
// The statistics by folders: a scan of a folder with all its subfolders that probes every
// file of the filter's kinds, counts the images by kind group and size class, and keeps
// one row per folder entered. Pure logic on byte paths; the window feeds it a step
// object that shows progress and answers whether the user asked to stop.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ImageGroups.h"
#include "core/ImageProbe.h"

namespace quillet {

// One folder of the scan that holds images. Key: ".." for the scanned folder itself,
// "../A/B/" for its subfolder A/B (the bytes as the file system spells them, never
// shortened).
struct FolderRow {
    std::string Key;
    std::uint16_t Groups = 0;   // bit g set when the folder holds an image of group g
    std::uint64_t Images = 0;   // images of any group found directly in the folder

    bool HasGroup(int group) const { return (Groups >> group) & 1u; }
};
static_assert(GroupCapacity <= 16, "FolderRow::Groups holds a bit per group");
using FolderRowList = std::vector<FolderRow>;

// The results of the last scan, kept until the next one.
struct ScanResults {
    GroupCountArray ScanGroupCounts{};  // by ImageGroup; 0: no group
    std::array<std::uint64_t, SizeClassCount> ScanSizeClassCounts{};  // by SizeClass; 1: no size
    std::uint64_t ScanFolders = 0;  // folders entered, the scanned folder included
    std::uint64_t ScanFiles = 0;    // entries counted as files
    std::uint64_t ScanFound = 0;    // files of any group
    std::uint64_t ReadErrors = 0;   // files that exist but could not be opened or read
    std::uint64_t ScanTime = 0;     // milliseconds, from a monotonic clock
    bool Stopped = false;           // the user stopped the scan
    std::string ScannedFolder;      // with trailing "/"
    FolderRowList FolderRows;       // one per folder holding images, in ascending key order

    // The sum of the image groups.
    std::uint64_t Images() const;
};

// What the scan reports while it runs. Stopped is asked before every entry.
class ScanStep {
public:
    virtual ~ScanStep() = default;
    virtual bool Stopped() { return false; }
    virtual void File() {}
    virtual void Folder() {}
    virtual void Found() {}
    // A folder that could not be opened, a file of the filter's kinds that could not be
    // read; key as FolderRow::Key.
    virtual void UnreadableFolder(const std::string & /*key*/) {}
    virtual void UnreadableFile(const std::string & /*key*/, const char * /*name*/) {}
};

// Scans folder (any trailing "/") and every subfolder, hidden ones included, depth first
// in the order the file system gives the entries, for files whose extension is one of
// masks ("ICO;BMP;...;", any case; FilterMasks builds them), by the rules of FolderWalk:
// never follows a link to a folder and never enters a pseudo file system, so it cannot
// loop; only regular files are opened. Files beginning with "." are not counted. A
// folder that cannot be opened counts in ScanFolders; a file that cannot be read counts
// as a read error (size class 1); the scan goes on. Results are reset first; ScanTime is
// measured; the rows end up sorted by SortFolderRows. The files are probed several at
// once (readers as for OrderedProbe; 0: as many as the volume rewards), the steps and the
// results still in walk order. rule: how each file's reader is chosen (ProbeImageSizeAt).
void ScanFolder(const std::string &folder, std::string_view masks, ScanResults &results,
                ScanStep *step = nullptr, std::size_t readers = 0, ProbeRule rule = ProbeRule::ByName);

// Ascending by key without regard to case, in the user's locale.
void SortFolderRows(FolderRowList &rows);

// The folder a row stands for: the scanned folder, then the key without its leading
// ".." and the "/" after it ("../A/B/" under "/img/" gives "/img/A/B/").
std::string TargetFolder(const std::string &scannedFolder, const std::string &key);

}  // namespace quillet
