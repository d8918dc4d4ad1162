#include "core/ImageListing.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/FolderWalk.h"
#include "core/OrderedProbe.h"
#include "core/text/AsciiCase.h"

namespace quillet {

std::string FilterMasks(int filterIndex, bool moreKinds)
{
    const int shown = ShownGroupCount(moreKinds);
    std::string masks;
    auto add = [&](std::string_view entry) {
        AppendAsciiUpper(masks, entry);
        masks.push_back(';');
    };
    if (filterIndex >= 1 && filterIndex < shown) {
        add(FilterMaskEntries[filterIndex]);
    } else {
        for (int i = 1; i < shown; ++i)
            add(FilterMaskEntries[i]);
    }
    return masks;
}

int FilterIndexOfName(std::string_view name, bool moreKinds)
{
    for (int i = 1; i < ShownGroupCount(moreKinds); ++i) {
        if (EqualsIgnoringAsciiCase(name, ImageGroupNames[i]))
            return i;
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

// The files of one folder, as ListFiles lists them, straight to the probe.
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

}  // namespace

void StreamImageRows(const std::string &folder, int filterIndex, ImageListTotals &totals,
                     const std::function<void(ImageRow &)> &row, bool moreKinds, std::size_t readers)
{
    totals = ImageListTotals{};
    const std::string prefix = WithTrailingSlash(folder);
    if (readers == AutoProbeReaders) {
        const int fd = ::open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        readers = ProbeReadersFor(fd);
        if (fd >= 0)
            ::close(fd);
    }
    OrderedProbe probe(readers, [&](ProbedFile &file) {
        ImageRow counted = CountedRow(file, totals);
        row(counted);
    });
    StreamingVisitor visitor(probe, totals);
    FolderWalk(FolderWalkRules{false, false}, FilterMasks(filterIndex, moreKinds)).Run(prefix, visitor);
    probe.Drain();
}

bool LoadImageRows(const std::string &folder, int filterIndex, std::vector<ImageRow> &rows,
                   ImageListTotals &totals, const LoadStep &step, bool moreKinds, std::size_t readers)
{
    rows.clear();
    totals = ImageListTotals{};
    FileList files;
    ListFilesCounters counters;
    // The probe measures each file's size; the listing need not.
    ListFiles(folder, files, FilterMasks(filterIndex, moreKinds), false, ListedValue::Nothing, 0, counters);
    totals.FilesSeen = counters.FilesSeen;
    if (files.empty())
        return true;
    rows.reserve(files.size());
    // Probe relative to the folder, which spares resolving its path for every file.
    const auto dir = std::make_shared<const ProbeFolder>(
        ::open(WithTrailingSlash(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK), true);
    OrderedProbe probe(readers == AutoProbeReaders ? ProbeReadersFor(dir->Fd()) : readers,
                       [&](ProbedFile &file) { rows.push_back(CountedRow(file, totals)); });
    for (size_t i = 0; i < files.size(); ++i) {
        // The step runs ahead of the rows by the files in flight; a stop still keeps
        // exactly the rows of the files before it.
        if (step && !step(i, files.size())) {
            probe.Drain();
            return false;
        }
        probe.Add(dir, std::move(files.Files[i].Name));
    }
    probe.Drain();
    return true;
}

}  // namespace quillet
