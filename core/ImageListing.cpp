#include "core/ImageListing.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/OrderedProbe.h"
#include "core/text/AsciiCase.h"

namespace quillet {

std::string FilterMasks(int filterIndex)
{
    std::string masks;
    auto add = [&](std::string_view entry) {
        AppendAsciiUpper(masks, entry);
        masks.push_back(';');
    };
    if (filterIndex >= 1 && filterIndex < ImageGroupCount) {
        add(FilterMaskEntries[filterIndex]);
    } else {
        for (int i = 1; i < ImageGroupCount; ++i)
            add(FilterMaskEntries[i]);
    }
    return masks;
}

int FilterIndexOfName(std::string_view name)
{
    for (int i = 1; i < ImageGroupCount; ++i) {
        if (EqualsIgnoringAsciiCase(name, ImageGroupNames[i]))
            return i;
    }
    return -1;
}

ImageRow ProbeRow(int dirFd, std::string name)
{
    ImageRow row;
    row.Name = std::move(name);
    row.Kind = ProbeImageSizeAt(dirFd, row.Name.c_str(), row.Size, &row.FileSize);
    row.Group = KindToGroup(row.Kind);
    row.Class = SizeToClass(row.Size);
    return row;
}

bool LoadImageRows(const std::string &folder, int filterIndex, std::vector<ImageRow> &rows,
                   ImageListTotals &totals, const LoadStep &step, std::size_t readers)
{
    rows.clear();
    totals = ImageListTotals{};
    FileList files;
    ListFilesCounters counters;
    // The probe measures each file's size; the listing need not.
    ListFiles(folder, files, FilterMasks(filterIndex), false, ListedValue::Nothing, 0, counters);
    totals.FilesSeen = counters.FilesSeen;
    if (files.empty())
        return true;
    rows.reserve(files.size());
    // Probe relative to the folder, which spares resolving its path for every file.
    const auto dir = std::make_shared<const ProbeFolder>(
        ::open(WithTrailingSlash(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK), true);
    OrderedProbe probe(readers == AutoProbeReaders ? ProbeReadersFor(dir->Fd()) : readers, [&](ProbedFile &file) {
        ImageRow row;
        row.Name = std::move(file.Name);
        row.Kind = file.Kind;
        row.Size = file.Size;
        row.FileSize = file.FileSize;
        row.Group = KindToGroup(row.Kind);
        row.Class = SizeToClass(row.Size);
        totals.TotalSize += row.FileSize;
        ++totals.GroupCounts[row.Group];
        ++totals.SizeClassCounts[row.Class];
        if (row.Size.Unreadable)
            ++totals.ReadErrors;
        rows.push_back(std::move(row));
    });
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
