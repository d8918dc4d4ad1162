#include "core/ImageListing.h"

#include <algorithm>
#include <deque>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "core/FolderWalk.h"
#include "core/OrderedProbe.h"
#include "core/text/AsciiCase.h"

namespace quillet {

std::string FilterMasks(int filterIndex, const KindSet &kinds)
{
    std::string masks;
    auto add = [&](const KindRow &row) {
        AppendAsciiUpper(masks, row.Mask);
        masks.push_back(';');
    };
    if (kinds.Lists(filterIndex)) {
        add(kinds.Row(filterIndex));
    } else {
        for (int group = 1; group < kinds.ShownGroupCount(); ++group)
            add(kinds.Row(group));
    }
    return masks;
}

int FilterIndexOfName(std::string_view name, const KindSet &kinds)
{
    for (int group = 1; group < kinds.ShownGroupCount(); ++group) {
        if (EqualsIgnoringAsciiCase(name, kinds.Row(group).Name))
            return group;
    }
    return -1;
}

namespace {

// The file's probe results as a row, and the row counted in totals.
ImageRow CountedRow(ProbedFile &file, ImageListTotals &totals)
{
    ImageRow row;
    row.Name = std::move(file.Name);
    row.Kind = file.Kind;
    row.Size = file.Size;
    row.Group = KindToGroup(row.Kind);
    row.Class = SizeToClass(row.Size);
    ++totals.GroupCounts[row.Group];
    ++totals.SizeClassCounts[row.Class];
    if (row.Size.Unreadable)
        ++totals.ReadErrors;
    return row;
}

// The files of one folder, in the walk's order, straight to the probe.
class StreamingVisitor : public FolderVisitor {
public:
    StreamingVisitor(OrderedProbe &probe, ImageListTotals &totals) : probe_(probe), totals_(totals) {}

    void Folder(const FolderWalk &, bool) override {}

    void File(const FolderWalk &, const WalkedFile &file) override
    {
        ++totals_.FilesSeen;
        if (!file.Matches || !file.Regular)
            return;
        // The walk closes its folder when it ends, maybe before the last probes.
        if (!folder_)
            folder_ = probe_.Readers() == 1 ? std::make_shared<const ProbeFolder>(file.FolderFd, false)
                                            : ProbeFolder::Share(file.FolderFd);
        probe_.Add(folder_, file.Name);
        if (!folder_->Owned())
            probe_.Drain();
    }

private:
    OrderedProbe &probe_;
    ImageListTotals &totals_;
    std::shared_ptr<const ProbeFolder> folder_;
};

// The files of a whole tree, each row named by its path below the walk's folder. The
// folder of a file is known only while the walk stands in it, so the path below the
// start of every file in flight waits in a queue beside the probe's.
class TreeStreamingVisitor : public FolderVisitor {
public:
    TreeStreamingVisitor(OrderedProbe &probe, ImageListTotals &totals, const UnreadableFolderStep &unreadable)
        : probe_(probe), totals_(totals), unreadable_(unreadable)
    {
    }

    void Folder(const FolderWalk &walk, bool readable) override
    {
        ++visits_;
        const std::size_t depth = walk.Depth();
        relativeOfDepth_.resize(depth + 1);
        relativeOfDepth_.back() = std::make_shared<const std::string>(walk.RelativeFolder());
        if (!readable && unreadable_) {
            probe_.Drain();
            unreadable_(*relativeOfDepth_.back());
        }
    }

    void File(const FolderWalk &walk, const WalkedFile &file) override
    {
        ++totals_.FilesSeen;
        if (!file.Matches || !file.Regular)
            return;
        // The same folder as the last file unless the walk entered or left one since: a
        // level's descriptor changes only then.
        if (!folder_ || folderVisit_ != visits_ || folderDepth_ != walk.Depth()) {
            folder_ = probe_.Readers() == 1 ? std::make_shared<const ProbeFolder>(file.FolderFd, false)
                                            : ProbeFolder::Share(file.FolderFd);
            folderVisit_ = visits_;
            folderDepth_ = walk.Depth();
        }
        inFlight_.push_back(relativeOfDepth_[walk.Depth()]);
        probe_.Add(folder_, file.Name);
        if (!folder_->Owned())
            probe_.Drain();
    }

    // The path below the start of the file the probe delivers now.
    void Name(ImageRow &row)
    {
        const std::shared_ptr<const std::string> relative = std::move(inFlight_.front());
        inFlight_.pop_front();
        if (!relative->empty())
            row.Name.insert(0, *relative);
    }

    void Finish()
    {
        probe_.Drain();
        folder_.reset();
    }

private:
    OrderedProbe &probe_;
    ImageListTotals &totals_;
    const UnreadableFolderStep &unreadable_;
    std::vector<std::shared_ptr<const std::string>> relativeOfDepth_;
    std::deque<std::shared_ptr<const std::string>> inFlight_;
    std::uint64_t visits_ = 0;
    std::shared_ptr<const ProbeFolder> folder_;
    std::uint64_t folderVisit_ = 0;
    std::size_t folderDepth_ = 0;
};

}  // namespace

void StreamListedRows(const std::string &folder, const RowListing &listing, ImageListTotals &totals,
                      const std::function<void(ImageRow &)> &row, const UnreadableFolderStep &unreadable)
{
    totals = ImageListTotals{};
    const std::string prefix = WithTrailingSlash(folder);
    std::size_t readers = listing.Readers;
    if (readers == AutoProbeReaders) {
        const int fd = ::open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        readers = ProbeReadersFor(fd);
        if (fd >= 0)
            ::close(fd);
    }
    const std::string masks = FilterMasks(listing.FilterIndex, listing.Kinds);
    if (!listing.Tree) {
        OrderedProbe probe(readers, [&](ProbedFile &file) {
            ImageRow counted = CountedRow(file, totals);
            row(counted);
        }, listing.Rule);
        StreamingVisitor visitor(probe, totals);
        FolderWalk(FolderWalkRules{false, false}, masks).Run(prefix, visitor);
        probe.Drain();
        return;
    }
    // The visitor names each row; it is made after the probe, which needs its address.
    TreeStreamingVisitor *tree = nullptr;
    OrderedProbe probe(readers, [&](ProbedFile &file) {
        ImageRow counted = CountedRow(file, totals);
        tree->Name(counted);
        row(counted);
    }, listing.Rule);
    TreeStreamingVisitor visitor(probe, totals, unreadable);
    tree = &visitor;
    FolderWalk(FolderWalkRules{true, true}, masks).Run(prefix, visitor);
    visitor.Finish();
}

void StreamImageRows(const std::string &folder, int filterIndex, ImageListTotals &totals,
                     const std::function<void(ImageRow &)> &row, const KindSet &kinds, std::size_t readers)
{
    RowListing listing;
    listing.FilterIndex = filterIndex;
    listing.Kinds = kinds;
    listing.Readers = readers;
    StreamListedRows(folder, listing, totals, row);
}

namespace {

// The listed files' names one after the other, each ended by a 0 byte (which no name
// holds): a million names take their bytes and one more each, not a string object each.
// In blocks of a megabyte, which never move: a buffer grown by doubling would leave its
// earlier copies behind, freed but held by the C library's heap.
class NameListVisitor : public FolderVisitor {
public:
    static constexpr std::size_t BlockSize = std::size_t(1) << 20;

    NameListVisitor(std::vector<std::string> &blocks, std::size_t &count, std::uint64_t &filesSeen)
        : blocks_(blocks), count_(count), filesSeen_(filesSeen)
    {
    }

    void Folder(const FolderWalk &, bool) override {}

    void File(const FolderWalk &, const WalkedFile &file) override
    {
        ++filesSeen_;
        if (!file.Matches || !file.Regular)
            return;
        const std::string_view name(file.Name);
        if (blocks_.empty() || blocks_.back().size() + name.size() + 1 > blocks_.back().capacity()) {
            blocks_.emplace_back();
            blocks_.back().reserve(std::max(BlockSize, name.size() + 1));
        }
        blocks_.back().append(name);
        blocks_.back().push_back('\0');
        ++count_;
    }

private:
    std::vector<std::string> &blocks_;
    std::size_t &count_;
    std::uint64_t &filesSeen_;
};

}  // namespace

bool ForEachImageRow(const std::string &folder, int filterIndex, ImageListTotals &totals,
                     const std::function<void(std::size_t count)> &listed,
                     const std::function<void(ImageRow &)> &row, const std::function<bool(std::size_t index)> &keepGoing,
                     const KindSet &kinds, std::size_t readers)
{
    totals = ImageListTotals{};
    // The whole listing first, for the count; the probe measures each file's size, the
    // listing need not.
    std::vector<std::string> names;
    std::size_t count = 0;
    const std::string prefix = WithTrailingSlash(folder);
    NameListVisitor visitor(names, count, totals.FilesSeen);
    FolderWalk(FolderWalkRules{false, false}, FilterMasks(filterIndex, kinds)).Run(prefix, visitor);
    if (listed)
        listed(count);
    if (count == 0)
        return true;
    // Probe relative to the folder, which spares resolving its path for every file.
    const auto dir = std::make_shared<const ProbeFolder>(
        ::open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK), true);
    OrderedProbe probe(readers == AutoProbeReaders ? ProbeReadersFor(dir->Fd()) : readers, [&](ProbedFile &file) {
        ImageRow counted = CountedRow(file, totals);
        row(counted);
    });
    std::size_t i = 0;
    for (const std::string &block : names) {
        for (std::size_t at = 0; at < block.size(); ++i) {
            // Asked ahead of the rows by the files in flight; a stop still keeps exactly
            // the rows of the files before it.
            if (keepGoing && !keepGoing(i)) {
                probe.Drain();
                return false;
            }
            std::string name(block.c_str() + at);
            at += name.size() + 1;
            probe.Add(dir, std::move(name));
        }
    }
    probe.Drain();
    return true;
}

bool LoadImageRows(const std::string &folder, int filterIndex, std::vector<ImageRow> &rows,
                   ImageListTotals &totals, const LoadStep &step, const KindSet &kinds, std::size_t readers)
{
    rows.clear();
    std::size_t count = 0;
    return ForEachImageRow(
        folder, filterIndex, totals,
        [&](std::size_t listed) {
            count = listed;
            rows.reserve(listed);
        },
        [&](ImageRow &row) { rows.push_back(std::move(row)); },
        [&](std::size_t index) { return !step || step(index, count); }, kinds, readers);
}

}  // namespace quillet
