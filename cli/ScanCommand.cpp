#include "cli/ScanCommand.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <filesystem>

#include <dirent.h>

#include <QFile>
#include <QLocale>

#include "core/ImageListing.h"
#include "core/report/ReportDocument.h"
#include "core/sorting/SortKeys.h"
#include "core/stats/FolderReport.h"
#include "core/stats/FolderScan.h"
#include "core/stats/StatisticsLines.h"
#include "core/stats/StatisticsTexts.h"
#include "core/text/AsciiCase.h"
#include "core/text/Language.h"

namespace quillet {

namespace {

constexpr const char *Usage =
    "Usage: quillet-scan [--kinds SET] [--filter KIND] [--sort KEY [--desc]] [--count] [-0] FOLDER\n"
    "       quillet-scan --recursive [--kinds SET] [--filter KIND] [--report FILE] [-0] FOLDER\n"
    "\n"
    "Lists the image files of FOLDER as Quillet's main list shows them, one line each,\n"
    "in the file system's order:\n"
    "  EXT<TAB>WIDTH<TAB>HEIGHT<TAB>FILE NAME\n"
    "\n"
    "With --recursive, scans FOLDER with all its subfolders (hidden ones included, links\n"
    "to folders not followed) as Quillet's \"Statistics by folders\" does, and prints\n"
    "the lines of its statistics window, one LABEL<TAB>VALUE line each, then an empty\n"
    "line and the per-folder table: a header, then one line per folder holding images:\n"
    "  COUNT<TAB>I<TAB>B<TAB>G<TAB>J<TAB>Je<TAB>P<TAB>E<TAB>W<TAB>FOLDER\n"
    "where each of the eight kind columns holds its mark when the folder has an image\n"
    "of that kind and is empty otherwise (with --kinds all, the columns\n"
    "Wp, A, H, X, T and S of the newer kinds follow W); FOLDER is \"..\" for FOLDER itself and\n"
    "\"../SUB/PATH/\" for a subfolder. Numbers are printed without digit grouping.\n"
    "\n"
    "Options:\n"
    "  --kinds SET      which kinds are listed: \"eight\" (the default) for ICO, BMP, GIF,\n"
    "                   JPG, JPEG, PNG, EMF and WMF, as the program's window shows\n"
    "                   them; \"all\" adds WEBP, AVIF, HEIC (.heic, .heif), JXL, TIFF\n"
    "                   (.tif, .tiff) and SVG, as the window does with \"More kinds\"\n"
    "  --filter KIND    only files of one kind: ICO, BMP, GIF, JPG, JPEG, PNG, EMF or WMF;\n"
    "                   with --kinds all also WEBP, AVIF, HEIC, JXL, TIFF or SVG\n"
    "  --sort KEY       order the rows by ext, width, height or name, as the main list\n"
    "                   does (without it: the file system's order)\n"
    "  --desc           with --sort, in descending order\n"
    "  --count          after the rows, print the totals: files seen, rows per kind,\n"
    "                   rows per size class and read errors\n"
    "  --recursive      the statistics by folders of FOLDER, as above\n"
    "  --report FILE    also save the report of the statistics by folders, the same file\n"
    "                   the window's Save writes: rich text when FILE ends in \".rtf\",\n"
    "                   plain text when it ends in \".txt\". Implies --recursive. An\n"
    "                   existing FILE is replaced only once the new report is complete\n"
    "  -0, --null       end every line with a NUL byte instead of a newline, and write\n"
    "                   names and folders byte for byte, without escapes\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "--sort, --desc and --count apply to the folder listing and cannot be combined\n"
    "with --recursive or --report.\n"
    "\n"
    "Texts are in English (the lines, the table's header and the report), whatever\n"
    "language the program's window uses; the report's numbers follow the locale.\n"
    "A width or height of 0 means the size is not known.\n"
    "\n"
    "Each file and each folder is one line, whatever its name holds: in names and\n"
    "folders a backslash is written \\\\, a tab \\t, a newline \\n, a carriage return\n"
    "\\r and any other control byte \\xHH (two hexadecimal digits); other bytes are\n"
    "written as they are.\n"
    "\n"
    "Exit status: 0 when every file could be read; 1 when some file or subfolder could\n"
    "not be read (a warning on stderr names each, and its line is still printed); 2 on\n"
    "bad usage, a FOLDER that cannot be read, or output or a report that cannot be\n"
    "written.\n";

constexpr std::string_view SizeClassNames[SizeClassCount] = {"other", "unknown", "16", "24", "32",
                                                             "48",    "64",      "128", "256"};

std::string KindChoices(bool moreKinds)
{
    return moreKinds ? "ICO, BMP, GIF, JPG, JPEG, PNG, EMF, WMF, WEBP, AVIF, HEIC, JXL, TIFF or SVG"
                     : "ICO, BMP, GIF, JPG, JPEG, PNG, EMF or WMF";
}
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

// Appends bytes so that they stay within one field of one line: the backslash, tab,
// newline and carriage return as \\, \t, \n, \r; every other control byte as \xHH.
void AppendEscaped(std::string &line, std::string_view bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    auto plain = [](unsigned char b) { return b >= 0x20 && b != 0x7F && b != '\\'; };
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Most names have nothing to escape: copy each run of plain bytes at once.
        std::size_t end = at;
        while (end < bytes.size() && plain(static_cast<unsigned char>(bytes[end])))
            ++end;
        line.append(bytes.data() + at, end - at);
        if (end == bytes.size())
            break;
        const unsigned char b = static_cast<unsigned char>(bytes[end]);
        switch (b) {
        case '\\': line.append("\\\\"); break;
        case '\t': line.append("\\t"); break;
        case '\n': line.append("\\n"); break;
        case '\r': line.append("\\r"); break;
        default: line.append("\\x").append(1, hex[b >> 4]).append(1, hex[b & 0xF]); break;
        }
        at = end + 1;
    }
}

std::string Escaped(std::string_view bytes)
{
    std::string text;
    AppendEscaped(text, bytes);
    return text;
}

// How records end and how names are written: lines with escapes, or NUL-ended records
// with the bytes as they are (-0).
struct RecordFormat {
    bool Null = false;

    char End() const { return Null ? '\0' : '\n'; }
    void AppendName(std::string &line, std::string_view name) const
    {
        if (Null)
            line.append(name);
        else
            AppendEscaped(line, name);
    }
};

void AppendNumber(std::string &line, std::uint32_t value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, std::size_t(end - digits));
}

void WriteRow(std::FILE *out, const ImageRow &row, const RecordFormat &format, std::string &line)
{
    const std::string_view name = row.Name;
    size_t dot = name.rfind('.');
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    line.clear();
    format.AppendName(line, AsciiUpperCopy(ext));
    line.push_back('\t');
    AppendNumber(line, row.Size.Width);
    line.push_back('\t');
    AppendNumber(line, row.Size.Height);
    line.push_back('\t');
    format.AppendName(line, name);
    line.push_back(format.End());
    WriteText(out, line);
}

void WriteTotals(std::FILE *out, std::uint64_t rows, const ImageListTotals &totals, const RecordFormat &format,
                 bool moreKinds)
{
    auto line = [&](std::string_view label, std::uint64_t value) {
        std::string text(label);
        text.append("\t").append(std::to_string(value)).push_back(format.End());
        WriteText(out, text);
    };
    WriteText(out, std::string(1, format.End()));
    line("Files seen", totals.FilesSeen);
    line("Rows", rows);
    for (int g = 0; g < ShownGroupCount(moreKinds); ++g)
        line("Kind " + std::string(g == 0 ? std::string_view("none") : ImageGroupNames[g]), totals.GroupCounts[g]);
    for (int c = 0; c < SizeClassCount; ++c)
        line("Size " + std::string(SizeClassNames[c]), totals.SizeClassCounts[c]);
    line("Read errors", totals.ReadErrors);
}

// The statistics window's title without the blanks and punctuation that join it to the
// rest of its line: "Scanned: folders - " gives "Scanned: folders", ", files - " "files".
QString BareLabel(QString label)
{
    static const QString joiners = QStringLiteral(" ,:-");
    while (!label.isEmpty() && joiners.contains(label.back()))
        label.chop(1);
    while (!label.isEmpty() && joiners.contains(label.front()))
        label.remove(0, 1);
    return label;
}

void WriteStatistics(std::FILE *out, const ScanResults &scan, const RecordFormat &format)
{
    // Plain digits: the lines are meant for scripts as much as for people.
    for (const StatisticsLine &line : ScanStatisticsLines(scan, English, QLocale::c())) {
        QByteArray text = BareLabel(line.label).toUtf8();
        if (line.look != StatisticsValueLook::Notice)
            text.append('\t').append(line.value.toUtf8());
        text.append(format.End());
        WriteText(out, std::string_view(text.constData(), size_t(text.size())));
    }
}

void WriteFolderTable(std::FILE *out, const ScanResults &scan, const RecordFormat &format, bool moreKinds)
{
    const FolderTableTexts &texts = StatDirTexts();
    const int groups = ShownGroupCount(moreKinds);
    std::string line = std::string(1, format.End()) + texts.filesColumn[English].toStdString();
    for (int group = 1; group < groups; ++group)
        line.append("\t").append(GroupMarks[group]);
    line.append("\t").append(texts.folderColumn[English].toStdString()).push_back(format.End());
    WriteText(out, line);
    for (const FolderRow &row : scan.FolderRows) {
        if (row.Images == 0)
            continue;
        line = std::to_string(row.Images);
        for (int group = 1; group < groups; ++group)
            line.append("\t").append(row.HasGroup(group) ? GroupMarks[group] : "");
        line.push_back('\t');
        format.AppendName(line, row.Key);
        line.push_back(format.End());
        WriteText(out, line);
    }
}

// Whether FILE names a rich-text report (".rtf") or a plain-text one (".txt"), in any case.
std::optional<bool> ReportIsRtf(std::string_view path)
{
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const QString extension = QString::fromUtf8(name.substr(dot + 1)).toLower();
    if (extension == QLatin1String("rtf"))
        return true;
    if (extension == QLatin1String("txt"))
        return false;
    return std::nullopt;
}

// folder as an absolute path ending in "/", for the report's heading; links are kept.
std::string AbsoluteFolder(const std::string &folder)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error)
        return folder;
    std::string text = path.lexically_normal().native();
    if (text.empty() || text.back() != '/')
        text.push_back('/');
    return text;
}

// Warns on stderr of each folder or file of the scan that could not be read.
class WarningScanStep : public ScanStep {
public:
    WarningScanStep(std::FILE *err, const std::string &folder) : err_(err), folder_(folder) {}

    void UnreadableFolder(const std::string &key) override { Warn(key, {}); }
    void UnreadableFile(const std::string &key, const char *name) override { Warn(key, name); }
    bool Warned() const { return warned_; }

private:
    void Warn(const std::string &key, std::string_view name)
    {
        warned_ = true;
        std::string path = TargetFolder(folder_, key);
        path.append(name);
        std::fprintf(err_, "quillet-scan: cannot read \"%s\"\n", Escaped(path).c_str());
    }

    std::FILE *err_;
    const std::string &folder_;
    bool warned_ = false;
};

}  // namespace

int RunScanCommandWith(ScanReportWriter writeReport, int argc, char **argv, std::FILE *out, std::FILE *err)
{
    int filterIndex = 0;
    std::optional<std::string_view> filterName;
    bool moreKinds = false;
    bool count = false;
    bool recursive = false;
    std::optional<std::string> reportPath;
    SortState sort;
    bool descending = false;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    RecordFormat format;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            WriteText(out, Usage);
            return 0;
        } else if (arg == "--version") {
            WriteText(out, "quillet-scan " QUILLET_VERSION "\n");
            return 0;
        } else if (arg == "-0" || arg == "--null") {
            format.Null = true;
        } else if (arg == "--count") {
            count = true;
        } else if (arg == "--desc") {
            descending = true;
        } else if (arg == "--recursive") {
            recursive = true;
        } else if (std::optional<std::string_view> file = OptionValue(arg, "--report", i, argc, argv)) {
            if (file->empty())
                return Fail(err, "--report needs a file name ending in .rtf or .txt");
            reportPath = std::string(*file);
        } else if (std::optional<std::string_view> key = OptionValue(arg, "--sort", i, argc, argv)) {
            static constexpr std::string_view keys[] = {"ext", "width", "height", "name"};
            auto found = std::find(std::begin(keys), std::end(keys), *key);
            if (found == std::end(keys))
                return Fail(err, "unknown sort key \"" + std::string(*key) + "\"; use " + SortKeyChoices);
            sort.SortKey = std::uint8_t(found - std::begin(keys));
        } else if (std::optional<std::string_view> set = OptionValue(arg, "--kinds", i, argc, argv)) {
            if (*set != "eight" && *set != "all")
                return Fail(err, "unknown set of kinds \"" + std::string(*set) + "\"; use eight or all");
            moreKinds = *set == "all";
        } else if (std::optional<std::string_view> kind = OptionValue(arg, "--filter", i, argc, argv)) {
            filterName = kind;
        } else if (arg == "--report") {
            return Fail(err, "--report needs a file name ending in .rtf or .txt");
        } else if (arg == "--kinds") {
            return Fail(err, "--kinds needs a set: eight or all");
        } else if (arg == "--sort" || arg == "--filter") {
            return Fail(err, std::string(arg) + " needs " + (arg == "--sort" ? "a key: " + SortKeyChoices
                                                                              : "a kind: " + KindChoices(moreKinds)));
        } else {
            return Fail(err, "unknown option \"" + std::string(arg) + "\" (see --help)");
        }
    }
    // The kind is looked up among the set --kinds chose, wherever that option stands.
    if (filterName) {
        filterIndex = FilterIndexOfName(*filterName, moreKinds);
        if (filterIndex < 0)
            return Fail(err, "unknown kind \"" + std::string(*filterName) + "\"; use " + KindChoices(moreKinds));
    }
    if (descending && !sort.IsSorted())
        return Fail(err, "--desc needs --sort (see --help)");
    // The report is that of the statistics by folders.
    recursive = recursive || reportPath.has_value();
    if (recursive && (sort.IsSorted() || descending || count)) {
        const char *option = sort.IsSorted() ? "--sort" : descending ? "--desc" : "--count";
        return Fail(err, std::string(option) + " applies to the folder listing, not to " +
                             (reportPath ? "--report" : "--recursive") + " (see --help)");
    }
    std::optional<bool> rtf;
    if (reportPath) {
        rtf = ReportIsRtf(*reportPath);
        if (!rtf)
            return Fail(err, "cannot tell the report's type from \"" + *reportPath +
                                 "\": give a file name ending in .rtf (rich text) or .txt (plain text)");
    }
    sort.SortDescending = descending ? 1 : 0;
    if (operands.size() != 1)
        return Fail(err, operands.empty() ? "no folder given (see --help)" : "give exactly one folder (see --help)");

    const std::string &folder = operands.front();
    if (DIR *dir = ::opendir(folder.c_str())) {
        ::closedir(dir);
    } else {
        const int error = errno;
        return Fail(err, "cannot read the folder \"" + Escaped(folder) + "\": " + std::strerror(error));
    }

    if (recursive) {
        ScanResults scan;
        const std::string scanned = AbsoluteFolder(folder);
        WarningScanStep warnings(err, scanned);
        ScanFolder(scanned, FilterMasks(filterIndex, moreKinds), scan, &warnings);
        // The report first: when it cannot be written, nothing is printed either.
        if (reportPath) {
            std::string error = writeReport ? writeReport(scan, *reportPath, *rtf, moreKinds)
                                            : "cannot write the report: this program has no font engine";
            if (!error.empty())
                return Fail(err, error);
        }
        WriteStatistics(out, scan, format);
        WriteFolderTable(out, scan, format, moreKinds);
        if (std::fflush(out) != 0)
            return Fail(err, std::string("cannot write the output: ") + std::strerror(errno));
        return warnings.Warned() ? 1 : 0;
    }

    ImageListTotals totals;
    std::string line;
    // Unreadable files are named after the rows, in their order.
    std::vector<std::string> unreadable;
    std::vector<ImageRow> rows;
    if (sort.IsSorted()) {
        LoadImageRows(folder, filterIndex, rows, totals, {}, moreKinds);
        for (std::size_t position : SortedOrder(rows, sort))
            WriteRow(out, rows[position], format, line);
        for (const ImageRow &row : rows) {
            if (row.Size.Unreadable)
                unreadable.push_back(row.Name);
        }
    } else {
        // Printed as they come: memory stays flat however many files the folder holds.
        std::uint64_t rowCount = 0;
        StreamImageRows(folder, filterIndex, totals, [&](ImageRow &row) {
            WriteRow(out, row, format, line);
            ++rowCount;
            if (row.Size.Unreadable)
                unreadable.push_back(row.Name);
        }, moreKinds);
        rows.clear();
        if (count)
            WriteTotals(out, rowCount, totals, format, moreKinds);
        count = false;
    }
    if (count)
        WriteTotals(out, rows.size(), totals, format, moreKinds);
    for (const std::string &name : unreadable)
        std::fprintf(err, "quillet-scan: cannot read \"%s\"\n", Escaped(WithTrailingSlash(folder) + name).c_str());
    const bool warned = !unreadable.empty();
    if (std::fflush(out) != 0)
        return Fail(err, std::string("cannot write the output: ") + std::strerror(errno));
    return warned ? 1 : 0;
}

}  // namespace quillet
