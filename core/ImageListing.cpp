#include "core/ImageListing.h"

#include <fcntl.h>
#include <unistd.h>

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
                   ImageListTotals &totals, const LoadStep &step, bool moreKinds)
{
    rows.clear();
    totals = ImageListTotals{};
    FileList files;
    ListFilesCounters counters;
    // The probe measures each file's size; the listing need not.
    ListFiles(folder, files, FilterMasks(filterIndex, moreKinds), false, ListedValue::Nothing, 0, counters);
    totals.FilesSeen = counters.FilesSeen;
    rows.reserve(files.size());
    // Probe relative to the folder, which spares resolving its path for every file.
    const int dirFd = ::open(WithTrailingSlash(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    struct FolderCloser {
        int fd;
        ~FolderCloser()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{dirFd};
    for (size_t i = 0; i < files.size(); ++i) {
        if (step && !step(i, files.size()))
            return false;
        rows.push_back(ProbeRow(dirFd, std::move(files.Files[i].Name)));
        const ImageRow &row = rows.back();
        totals.TotalSize += row.FileSize;
        ++totals.GroupCounts[row.Group];
        ++totals.SizeClassCounts[row.Class];
        if (row.Size.Unreadable)
            ++totals.ReadErrors;
    }
    return true;
}

}  // namespace quillet
