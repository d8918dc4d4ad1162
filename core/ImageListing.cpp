#include "core/ImageListing.h"

#include <fcntl.h>
#include <unistd.h>

namespace quillet {

std::string FilterMasks(int filterIndex)
{
    std::string masks;
    auto add = [&](std::string_view entry) {
        for (char c : entry)
            masks.push_back(c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c);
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
        std::string_view entry = ImageGroupNames[i];
        if (entry.size() != name.size())
            continue;
        bool equal = true;
        for (size_t k = 0; k < name.size() && equal; ++k) {
            char c = name[k];
            if (c >= 'a' && c <= 'z')
                c = char(c - ('a' - 'A'));
            equal = c == entry[k];
        }
        if (equal)
            return i;
    }
    return -1;
}

ImageRow ProbeRow(ListedFile &&file, int dirFd, std::size_t prefixLength)
{
    ImageRow row;
    row.Path = std::move(file.Path);
    const bool relative = dirFd >= 0 && prefixLength < row.Path.size();
    row.Kind = ProbeImageSizeAt(relative ? dirFd : AT_FDCWD, row.Path.c_str() + (relative ? prefixLength : 0),
                                row.Size, &row.FileSize);
    row.Group = KindToGroup(row.Kind);
    row.Class = SizeToClass(row.Size);
    return row;
}

bool LoadImageRows(const std::string &folder, int filterIndex, std::vector<ImageRow> &rows,
                   ImageListTotals &totals, const LoadStep &step)
{
    rows.clear();
    totals = ImageListTotals{};
    FileList files;
    ListFilesCounters counters;
    // The probe measures each file's size; the listing need not.
    ListFiles(folder, files, FilterMasks(filterIndex), false, ListedValue::Nothing, 0, counters);
    totals.FilesSeen = counters.FilesSeen;
    rows.reserve(files.size());
    // Probe relative to the folder: every listed path starts with its name and "/".
    const std::string prefix = WithTrailingSlash(folder);
    const int dirFd = ::open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        rows.push_back(ProbeRow(std::move(files[i]), dirFd, prefix.size()));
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
