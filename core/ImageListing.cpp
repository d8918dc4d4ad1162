#include "core/ImageListing.h"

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

ImageRow ProbeRow(ListedFile &&file)
{
    ImageRow row;
    row.Path = std::move(file.Path);
    row.FileSize = file.Value;
    row.Kind = ProbeImageSize(row.Path, row.Size);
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
    ListFiles(folder, files, FilterMasks(filterIndex), false, true, 0, counters);
    totals.FilesSeen = counters.FilesSeen;
    totals.TotalSize = counters.TotalSize;
    rows.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (step && !step(i, files.size()))
            return false;
        rows.push_back(ProbeRow(std::move(files[i])));
        const ImageRow &row = rows.back();
        ++totals.GroupCounts[row.Group];
        ++totals.SizeClassCounts[row.Class];
        if (row.Size.Unreadable)
            ++totals.ReadErrors;
    }
    return true;
}

}  // namespace quillet
