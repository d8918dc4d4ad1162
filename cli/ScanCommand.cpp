#include "cli/ScanCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>

#include "core/ImageListing.h"
#include "core/sorting/SortKeys.h"

namespace quillet {

namespace {

constexpr const char *Usage =
    "Usage: quillet-scan [--filter KIND] [--sort KEY [--desc]] [--count] FOLDER\n"
    "\n"
    "Lists the image files of FOLDER as Quillet's main list shows them, one line each,\n"
    "in the file system's order:\n"
    "  EXT<TAB>WIDTH<TAB>HEIGHT<TAB>FILE NAME\n"
    "\n"
    "Options:\n"
    "  --filter KIND  only files of one kind: ICO, BMP, GIF, JPG, JPEG, PNG, EMF or WMF\n"
    "  --sort KEY     order the rows by ext, width, height or name, as the main list\n"
    "                 does (without it: the file system's order)\n"
    "  --desc         with --sort, in descending order\n"
    "  --count        after the rows, print the totals: files seen, rows per kind,\n"
    "                 rows per size class and read errors\n"
    "  --help         show this text\n"
    "\n"
    "A width or height of 0 means the size is not known.\n";

constexpr std::string_view SizeClassNames[SizeClassCount] = {"other", "unknown", "16", "24", "32",
                                                             "48",    "64",      "128", "256"};

const std::string KindChoices = "ICO, BMP, GIF, JPG, JPEG, PNG, EMF or WMF";
const std::string SortKeyChoices = "ext, width, height or name";

// The value of "--name VALUE" or "--name=VALUE"; none when arg is another option or the
// value is missing.
std::optional<std::string_view> OptionValue(std::string_view arg, std::string_view name, int &i, int argc,
                                            char **argv)
{
    if (arg == name) {
        if (i + 1 >= argc)
            return std::nullopt;
        return std::string_view(argv[++i]);
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
        return arg.substr(name.size() + 1);
    return std::nullopt;
}

int Fail(std::FILE *err, const std::string &message)
{
    std::fprintf(err, "quillet-scan: %s\n", message.c_str());
    return 2;
}

void WriteText(std::FILE *out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

void WriteRow(std::FILE *out, const ImageRow &row, std::string &line)
{
    std::string_view path = row.Path;
    std::string_view name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    line.clear();
    for (char c : ext)
        line.push_back(c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c);
    line.push_back('\t');
    line.append(std::to_string(row.Size.Width)).push_back('\t');
    line.append(std::to_string(row.Size.Height)).push_back('\t');
    line.append(name).push_back('\n');
    WriteText(out, line);
}

void WriteTotals(std::FILE *out, const std::vector<ImageRow> &rows, const ImageListTotals &totals)
{
    auto line = [&](std::string_view label, std::uint64_t value) {
        std::string text(label);
        text.append("\t").append(std::to_string(value)).push_back('\n');
        WriteText(out, text);
    };
    WriteText(out, "\n");
    line("Files seen", totals.FilesSeen);
    line("Rows", rows.size());
    for (int g = 0; g < ImageGroupCount; ++g)
        line("Kind " + std::string(g == 0 ? std::string_view("none") : ImageGroupNames[g]), totals.GroupCounts[g]);
    for (int c = 0; c < SizeClassCount; ++c)
        line("Size " + std::string(SizeClassNames[c]), totals.SizeClassCounts[c]);
    line("Read errors", totals.ReadErrors);
}

}  // namespace

int RunScanCommand(int argc, char **argv, std::FILE *out, std::FILE *err)
{
    int filterIndex = 0;
    bool count = false;
    SortState sort;
    bool descending = false;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            WriteText(out, Usage);
            return 0;
        } else if (arg == "--count") {
            count = true;
        } else if (arg == "--desc") {
            descending = true;
        } else if (std::optional<std::string_view> key = OptionValue(arg, "--sort", i, argc, argv)) {
            static constexpr std::string_view keys[] = {"ext", "width", "height", "name"};
            auto found = std::find(std::begin(keys), std::end(keys), *key);
            if (found == std::end(keys))
                return Fail(err, "unknown sort key \"" + std::string(*key) + "\"; use " + SortKeyChoices);
            sort.SortKey = std::uint8_t(found - std::begin(keys));
        } else if (std::optional<std::string_view> kind = OptionValue(arg, "--filter", i, argc, argv)) {
            filterIndex = FilterIndexOfName(*kind);
            if (filterIndex < 0)
                return Fail(err, "unknown kind \"" + std::string(*kind) + "\"; use " + KindChoices);
        } else if (arg == "--sort" || arg == "--filter") {
            return Fail(err, std::string(arg) + " needs " + (arg == "--sort" ? "a key: " + SortKeyChoices
                                                                              : "a kind: " + KindChoices));
        } else {
            return Fail(err, "unknown option \"" + std::string(arg) + "\" (see --help)");
        }
    }
    if (descending && !sort.IsSorted())
        return Fail(err, "--desc needs --sort (see --help)");
    sort.SortDescending = descending ? 1 : 0;
    if (operands.size() != 1)
        return Fail(err, operands.empty() ? "no folder given (see --help)" : "give exactly one folder (see --help)");

    const std::string &folder = operands.front();
    if (DIR *dir = ::opendir(folder.c_str())) {
        ::closedir(dir);
    } else {
        return Fail(err, "cannot read the folder \"" + folder + "\": " + std::strerror(errno));
    }

    std::vector<ImageRow> rows;
    ImageListTotals totals;
    LoadImageRows(folder, filterIndex, rows, totals);

    std::string line;
    if (sort.IsSorted()) {
        for (std::size_t position : SortedOrder(rows, sort))
            WriteRow(out, rows[position], line);
    } else {
        for (const ImageRow &row : rows)
            WriteRow(out, row, line);
    }
    if (count)
        WriteTotals(out, rows, totals);
    if (std::fflush(out) != 0)
        return Fail(err, std::string("cannot write the output: ") + std::strerror(errno));
    return 0;
}

}  // namespace quillet
