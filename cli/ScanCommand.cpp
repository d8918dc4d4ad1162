/*
 * Parses quillet-scan's command line and runs one of two modes. The listing mode goes through the
 * FILE and FOLDER operands, then any names of a --files-from list, in a single OperandListing.
 * That listing streams each row through the ScanWriter as it comes, or keeps the rows for --sort,
 * and adds up totals across all operands for --count. The recursive mode, chosen by --recursive or
 * implied by --report, scans one folder with ScanFolder, saves the report before anything is
 * printed, then writes the statistics lines and the per-folder table. ScanHelpText builds the help
 * by filling Usage's @…@ placeholders from the kind table. Every failure to parse, open or write
 * returns 2 through Fail; warnings about unreadable files turn a finished run's status into 1.
 */
#include "cli/ScanCommand.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QLocale>

#include "cli/ScanOutput.h"
#include "core/FolderWalk.h"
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

// The @MARKS@, @COLUMNS@, @KINDS@ and @FILTER@ placeholders are filled in by ScanHelpText; each is
// replaced only at its first occurrence, so each must appear once.
constexpr const char *Usage = R"usage(Usage: quillet-scan [OPTION]... FILE|FOLDER...
       quillet-scan [OPTION]... --files-from LIST [FILE|FOLDER]...
       quillet-scan --recursive [--report FILE] [OPTION]... FOLDER

Lists image files with their width and height, read from each file's first bytes,
one row each:
  EXT<TAB>WIDTH<TAB>HEIGHT<TAB>PATH
A FOLDER gives the image files it holds, as Quillet's main list shows them, in the
file system's order; a FILE gives its own row when its extension is one of the kinds
listed (as the list chooses files). The rows follow the operands' order. PATH is the
name below FOLDER when FOLDER is the only operand; with several operands or a list,
every PATH starts with the operand it comes from, as given.

With --recursive, scans FOLDER with all its subfolders (hidden ones included, links
to folders not followed) as Quillet's "Statistics by folders" does, and prints
the lines of its statistics window, one LABEL<TAB>VALUE line each, then an empty
line and the per-folder table: a header, then one line per folder holding images:
  COUNT<TAB>@MARKS@<TAB>FOLDER
@COLUMNS@
and "../SUB/PATH/" for a subfolder. Numbers are printed without digit grouping.

Options:
@KINDS@
@FILTER@
  --tree           list every image of each FOLDER and all its subfolders (hidden
                   ones included, links to folders not followed), in the walk's
                   order, depth first; PATH is the file's path below FOLDER
  --by-content     size each file by the kind its first bytes show, not its
                   extension (a JPEG named .png is listed as JPG with its size);
                   EXT is then that kind; a file whose bytes show no known kind is
                   sized by its extension. Files are still chosen by extension,
                   except a FILE operand, which is also listed when its bytes show
                   a kind of the filter's
  --files-from LIST  also list the files and folders named in the file LIST, one
                   per line ("-": standard input); with -0 the names end with NUL
  --format FORMAT  how records are written: "tsv" (the default, as above), "csv"
                   or "json" (see Formats)
  --sort KEY       order the rows by ext, width, height or name (the file's name,
                   whatever its folder), as the main list does (without it: the
                   operands' and the file system's order)
  --desc           with --sort, in descending order
  --count          after the rows, print the totals: files seen, rows per kind,
                   rows per size class and read errors
  --recursive      the statistics by folders of FOLDER, as above
  --report FILE    also save the report of the statistics by folders, the same file
                   the window's Save writes: rich text when FILE ends in ".rtf",
                   plain text when it ends in ".txt". Implies --recursive. An
                   existing FILE is replaced only once the new report is complete
  -0, --null       end every tsv record with a NUL byte instead of a newline, and
                   write names and folders byte for byte, without escapes; a LIST
                   of --files-from is then read as NUL-separated names
  -h, --help       show this text
  --version        show the version

--sort, --desc, --count and --tree apply to the listing and cannot be combined
with --recursive or --report, which take exactly one FOLDER.

Formats:
  tsv   tab-separated records as above. Each file and each folder is one line,
        whatever its name holds: in names and folders a backslash is written \\,
        a tab \t, a newline \n, a carriage return \r and any other control byte
        \xHH (two hexadecimal digits); other bytes are written as they are.
  csv   RFC 4180: a header line (kind,width,height,path), lines ended by CR LF,
        every name in double quotes with each quote doubled; a name's bytes are
        written as they are, line breaks included. The totals of --count follow
        after an empty line, as a table "label,value"; --recursive writes its lines
        as that table, then an empty line and the per-folder table.
  json  JSON Lines: one object per line, {"kind","width","height","path"} per row;
        the totals and the statistics lines as {"label","value"} (a number where
        the value is one); each folder of --recursive as {"files","kinds","folder"}.
        A name that is not valid UTF-8 is written with each ill-formed part as
        U+FFFD (as Unicode's decoders replace them: Python's errors="replace"),
        and its exact bytes follow in base64 as "path_base64" ("folder_base64");
        a valid name has no such member.

Texts are in English (the lines, the table's header and the report), whatever
language the program's window uses; the report's numbers follow the locale.
A width or height of 0 means the size is not known.

Exit status: 0 when every file could be read; 1 when some operand, file or subfolder
could not be read (a warning on stderr names each, the others are still listed, and
the row of an unreadable file is still printed, with size 0 x 0); 2 on bad usage, a
LIST or a --recursive FOLDER that cannot be read, or output or a report that cannot
be written.
)usage";

// Entry c labels ImageListTotals::SizeClassCounts[c] in WriteTotals, so the order here is the
// order of the size class indexes.
constexpr std::string_view SizeClassNames[SizeClassCount] = {"other", "unknown", "16", "24", "32",
                                                             "48",    "64",      "128", "256"};

// Joined with "or", for the error messages of --filter and for a bare --filter.
std::string KindChoices(const KindSet &kinds) { return kinds.NameList("or"); }

// text as lines of at most HelpWidth characters, broken at blanks; every line but the
// first indented by indent blanks (the first stands after its head).
constexpr std::size_t HelpWidth = 84;
// The first word always follows head on the first line, even when it overflows. Only later words
// wrap. Example: at column 80, the word "eight" needs 80 + 1 + 5 = 86 > 84, so it starts a new
// line at column indent. A word longer than the width is never split.
std::string Wrapped(std::string_view head, std::string_view text, std::size_t indent)
{
    std::string out(head);
    std::size_t column = head.size();
    bool first = true;
    while (!text.empty()) {
        // With no blank left, find gives npos, and min turns it into the rest of the text, the
        // last word.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // Drops the word and the blank after it; min keeps end + 1 from going past the end when no
        // blank follows.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!first && column + 1 + word.size() > HelpWidth) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out;
}

}  // namespace

// marks joins the marks of the kinds not flagged More with "<TAB>", and lastEightMark ends as the
// last of them. newerMarks lists the More marks as "X", "X and Y" or "X, Y and Z". Group 0 is
// skipped in both loops, as the folder table skips it.
std::string ScanHelpText(KindTable table)
{
    // Built with false and true, as --kinds eight and --kinds all build their sets in
    // RunScanCommandWith.
    const KindSet eight(table, false), all(table, true);
    std::string marks, newerMarks, lastEightMark;
    for (int group = 1; group < all.ShownGroupCount(); ++group) {
        const KindRow &row = all.Row(group);
        if (!row.More) {
            marks += (marks.empty() ? "" : "<TAB>") + std::string(row.Mark);
            lastEightMark = row.Mark;
        }
    }
    std::vector<std::string_view> newer;
    for (int group = 1; group < all.ShownGroupCount(); ++group) {
        if (all.Row(group).More)
            newer.push_back(all.Row(group).Mark);
    }
    for (std::size_t i = 0; i < newer.size(); ++i)
        newerMarks += (i == 0 ? "" : i + 1 == newer.size() ? " and " : ", ") + std::string(newer[i]);
    // Indent 0: this paragraph stands at the left margin of the help, below the
    // COUNT/@MARKS@/FOLDER line.
    const std::string columns = Wrapped(
        "", "where each of the kind columns holds its mark when the folder has an image of that kind and is "
            "empty otherwise (with --kinds all, the columns " + newerMarks + " of the newer kinds follow " +
            lastEightMark + "); FOLDER is \"..\" for FOLDER itself", 0);
    // The head is 19 characters wide, so an indent of 19 lines up the continuation lines under the
    // first word of the text.
    const std::string kinds = Wrapped(
        "  --kinds SET      ", "which kinds are listed: \"eight\" (the default) for " + eight.NameList("and") +
                                ", as the program's window shows them; \"all\" adds " +
                                all.NameList("and", true, true) + ", as the window does with \"More kinds\"", 19);
    const std::string filter = Wrapped("  --filter KIND    ", "only files of one kind: " + eight.NameList("or") +
                                                              "; with --kinds all also " + all.NameList("or", true),
                                       19);
    std::string help = Usage;
    // The pairs refer to the local strings above, which live until the return; a placeholder
    // missing from Usage leaves the help as it is.
    for (const auto &[mark, text] : {std::pair<std::string_view, const std::string &>{"@MARKS@", marks},
                                     {"@COLUMNS@", columns}, {"@KINDS@", kinds}, {"@FILTER@", filter}}) {
        const std::size_t at = help.find(mark);
        if (at != std::string::npos)
            help.replace(at, mark.size(), text);
    }
    return help;
}

namespace {
// Lists the keys in the order of the keys array in RunScanCommandWith, whose index becomes
// SortState::SortKey.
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

// Returns 2, the exit status for bad usage and for input or output that cannot be read or written.
int Fail(std::FILE *err, const std::string &message)
{
    std::fprintf(err, "quillet-scan: %s\n", message.c_str());
    return 2;
}

void WriteText(std::FILE *out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

// Adds each counter of part into sum, index by index over sum's group and size class counts.
void AddTotals(ImageListTotals &sum, const ImageListTotals &part)
{
    sum.FilesSeen += part.FilesSeen;
    sum.ReadErrors += part.ReadErrors;
    for (std::size_t g = 0; g < sum.GroupCounts.size(); ++g)
        sum.GroupCounts[g] += part.GroupCounts[g];
    for (std::size_t c = 0; c < sum.SizeClassCounts.size(); ++c)
        sum.SizeClassCounts[c] += part.SizeClassCounts[c];
}

// The EXT column: the extension of the name in upper case; by content, the kind the
// bytes showed when that is another one.
std::string KindText(const ImageRow &row, ProbeRule rule)
{
    if (rule == ProbeRule::ByContent && row.Kind != ikNone && row.Kind != KindOfName(row.Name))
        return AsciiUpperCopy(ExtensionText(row.Kind).substr(1));
    const std::string_view name = std::string_view(row.Name).substr(row.Name.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return AsciiUpperCopy(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
}

// Writes the totals as a label/value table after an empty line. "Kind none" comes first, then each
// group of the full table that the chosen set lists or that got a count. Then all size classes,
// zeros included, and the read errors last.
void WriteTotals(ScanWriter &writer, std::uint64_t rows, const ImageListTotals &totals, const KindSet &kinds)
{
    auto line = [&](std::string_view label, std::uint64_t value) {
        writer.Label(label, std::to_string(value));
    };
    writer.Break();
    writer.LabelsHeader();
    line("Files seen", totals.FilesSeen);
    line("Rows", rows);
    // Kinds beyond the set shown appear only where reading by content found them.
    line("Kind none", totals.GroupCounts[igNone]);
    // Iterates the full table, not kinds, so a count in a group outside the set shown is still
    // printed.
    const KindSet whole(kinds.Table(), true);
    for (int g = 1; g < whole.ShownGroupCount(); ++g) {
        if (kinds.Lists(g) || totals.GroupCounts[g] > 0)
            line("Kind " + std::string(whole.Row(g).Name), totals.GroupCounts[g]);
    }
    for (int c = 0; c < SizeClassCount; ++c)
        line("Size " + std::string(SizeClassNames[c]), totals.SizeClassCounts[c]);
    line("Read errors", totals.ReadErrors);
}

// The statistics window's title without the blanks and punctuation that join it to the
// rest of its line: "Scanned: folders - " gives "Scanned: folders", ", files - " "files".
QString BareLabel(QString label)
{
    // Trims from both ends; a label made only of these characters becomes empty.
    static const QString joiners = QStringLiteral(" ,:-");
    while (!label.isEmpty() && joiners.contains(label.back()))
        label.chop(1);
    while (!label.isEmpty() && joiners.contains(label.front()))
        label.remove(0, 1);
    return label;
}

// The English lines of the statistics window become label/value records. A line whose look is
// Notice is passed with no value, so only its label is written.
void WriteStatistics(ScanWriter &writer, const ScanResults &scan)
{
    // Plain digits: the lines are meant for scripts as much as for people.
    writer.LabelsHeader();
    for (const StatisticsLine &line : ScanStatisticsLines(scan, English, QLocale::c())) {
        // The views passed to Label point into these byte arrays, which stay alive until the end
        // of the loop body.
        const QByteArray label = BareLabel(line.label).toUtf8();
        const QByteArray value = line.value.toUtf8();
        writer.Label(std::string_view(label.constData(), std::size_t(label.size())),
                     line.look == StatisticsValueLook::Notice
                         ? std::nullopt
                         : std::optional<std::string_view>(std::string_view(value.constData(), std::size_t(value.size()))));
    }
}

// Writes the header from the marks of groups 1 to ShownGroupCount() - 1, then one record per
// folder with at least one image. An absent kind gets an empty mark and an empty name, so every
// record has as many kind cells as the header.
void WriteFolderTable(ScanWriter &writer, const ScanResults &scan, const KindSet &set)
{
    const FolderTableTexts &texts = StatDirTexts();
    const int groups = set.ShownGroupCount();
    std::vector<std::string_view> marks, kinds;
    for (int group = 1; group < groups; ++group)
        marks.emplace_back(set.Row(group).Mark);
    writer.Break();
    const std::string files = texts.filesColumn[English].toStdString();
    const std::string folder = texts.folderColumn[English].toStdString();
    writer.FoldersHeader(files, marks, folder);
    for (const FolderRow &row : scan.FolderRows) {
        if (row.Images == 0)
            continue;
        // The marks vector used for the header is reused for each row, refilled from scratch.
        marks.clear();
        kinds.clear();
        for (int group = 1; group < groups; ++group) {
            marks.emplace_back(row.HasGroup(group) ? set.Row(group).Mark : std::string_view());
            kinds.emplace_back(row.HasGroup(group) ? set.Row(group).Name : std::string_view());
        }
        writer.Folder(row.Images, marks, kinds, row.Key);
    }
}

// Whether FILE names a rich-text report (".rtf") or a plain-text one (".txt"), in any case.
std::optional<bool> ReportIsRtf(std::string_view path)
{
    // Only the last path component counts. A name whose only dot is its first character, as in
    // ".rtf", gives none, and so does a name without a dot. The extension is lowered, so "a.RTF"
    // gives true.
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
    // On error the folder is returned as given, without an added slash.
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error)
        return folder;
    // lexically_normal removes "." and ".." from the text without resolving links. Example:
    // "pics/./a/.." with working directory "/w" gives "/w/pics/", which already ends in '/';
    // "pics" gives "/w/pics" and then gets its slash.
    std::string text = path.lexically_normal().native();
    if (text.empty() || text.back() != '/')
        text.push_back('/');
    return text;
}

// Warns on stderr of each folder or file of the scan that could not be read.
class WarningScanStep : public ScanStep {
public:
    // folder_ is a reference, so the folder string must outlive this object; RunScanCommandWith
    // keeps it in scanned for the whole recursive branch.
    WarningScanStep(std::FILE *err, const std::string &folder) : err_(err), folder_(folder) {}

    // An unreadable folder is named by its path alone, with no file name appended.
    void UnreadableFolder(const std::string &key) override { Warn(key, {}); }
    void UnreadableFile(const std::string &key, const char *name) override { Warn(key, name); }
    bool Warned() const { return warned_; }

private:
    // Sets warned_ before printing, so Warned() makes the run's status 1. The path is escaped as
    // the output escapes names.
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

// The listing of the operands, one after the other: their rows printed as they come, or
// kept for --sort.
class OperandListing {
public:
    // masks_ holds the extension masks of the filter or of the listed kinds, computed once for all
    // FILE operands.
    OperandListing(ScanWriter &writer, std::FILE *err, const RowListing &listing, bool prefixed, bool keepRows)
        : writer_(writer), err_(err), listing_(listing), masks_(FilterMasks(listing.FilterIndex, listing.Kinds)),
          prefixed_(prefixed), keepRows_(keepRows)
    {
    }

    void List(const std::string &operand)
    {
        // stat follows symbolic links, so a link to a folder is listed as that folder, and a
        // broken link is warned with its errno text.
        struct stat st;
        if (::stat(operand.c_str(), &st) != 0)
            return Warn(operand, std::strerror(errno));
        if (S_ISDIR(st.st_mode))
            return ListFolder(operand);
        if (!S_ISREG(st.st_mode))
            return Warn(operand, "not a regular file or folder");
        ListFile(operand);
    }

    bool Warned() const { return warned_; }
    const ImageListTotals &Totals() const { return totals_; }
    std::uint64_t RowCount() const { return rowCount_; }
    std::vector<ImageRow> &Rows() { return rows_; }

    // Writes one row; it is called by Take while streaming, and by RunScanCommandWith in sorted
    // order when rows are kept.
    void Write(const ImageRow &row)
    {
        writer_.Row(KindText(row, listing_.Rule), row.Size.Width, row.Size.Height, row.Name);
    }

private:
    // A null reason prints the path alone, as for files whose size could not be read.
    void Warn(const std::string &path, const char *reason)
    {
        warned_ = true;
        if (reason)
            std::fprintf(err_, "quillet-scan: cannot read \"%s\": %s\n", Escaped(path).c_str(), reason);
        else
            std::fprintf(err_, "quillet-scan: cannot read \"%s\"\n", Escaped(path).c_str());
    }

    // Counts the row even when it is only kept. With keepRows_ the row is moved out, so the caller
    // must not use it afterwards.
    void Take(ImageRow &row)
    {
        ++rowCount_;
        if (keepRows_)
            rows_.push_back(std::move(row));
        else
            Write(row);
    }

    void ListFolder(const std::string &folder)
    {
        // Opening and closing the folder here is only a check: a folder that cannot be opened is
        // warned with errno's text, and nothing is streamed for it.
        if (DIR *dir = ::opendir(folder.c_str())) {
            ::closedir(dir);
        } else {
            return Warn(folder, std::strerror(errno));
        }
        // The folder with a trailing slash is used both in warnings and as the prefix of each
        // row's name.
        const std::string path = WithTrailingSlash(folder);
        ImageListTotals totals;
        StreamListedRows(
            folder, listing_, totals,
            [&](ImageRow &row) {
                // The warning is built before the prefix is inserted; in the other order the
                // folder would appear twice in the warned path.
                if (row.Size.Unreadable)
                    Warn(path + row.Name, nullptr);
                if (prefixed_)
                    row.Name.insert(0, path);
                Take(row);
            },
            [&](const std::string &relative) { Warn(path + relative, nullptr); });
        // StreamListedRows fills a fresh local total; it is then added, so totals_ covers every
        // operand listed so far.
        AddTotals(totals_, totals);
    }

    // A FILE operand is listed when its extension is chosen and its name does not start with a
    // dot. By content, a file not chosen by name is still probed, and listed when its bytes show a
    // kind of the filter's. FilesSeen counts the file even when it is skipped.
    void ListFile(const std::string &file)
    {
        ++totals_.FilesSeen;
        const std::string_view name = std::string_view(file).substr(file.rfind('/') + 1);
        // A hidden name counts as not chosen, whatever its extension.
        const bool named = !name.starts_with('.') && masks_.Match(name);
        if (!named && listing_.Rule == ProbeRule::ByName)
            return;
        ImageRow row;
        // AT_FDCWD makes a relative name resolve against the working directory, as the operand was
        // given.
        row.Kind = ProbeImageSizeAt(AT_FDCWD, file.c_str(), row.Size, ProbeTarget::AnyName, listing_.Rule);
        row.Group = KindToGroup(row.Kind, listing_.Kinds.Table());
        // An unreadable file that was not chosen by name is warned about but neither listed nor
        // counted as a read error, since its bytes could show no kind.
        if (!named && row.Size.Unreadable)
            return Warn(file, nullptr);
        if (!named) {
            // By content: listed when the bytes show a kind of the filter's.
            const int group = row.Group;
            // With a filter (index > 0), only that group is accepted; otherwise any group the
            // chosen set lists.
            const bool shown = listing_.FilterIndex > 0 ? group == listing_.FilterIndex
                                                        : listing_.Kinds.Lists(group);
            if (!shown)
                return;
        }
        row.Class = SizeToClass(row.Size);
        // The name stays as given on the command line or in the list, whether or not rows are
        // prefixed.
        row.Name = file;
        ++totals_.GroupCounts[row.Group];
        ++totals_.SizeClassCounts[row.Class];
        // A chosen file that cannot be read is still listed, with its unknown size, counted as a
        // read error and warned about.
        if (row.Size.Unreadable) {
            ++totals_.ReadErrors;
            Warn(file, nullptr);
        }
        Take(row);
    }

    ScanWriter &writer_;
    std::FILE *err_;
    const RowListing &listing_;
    ExtensionMasks masks_;
    bool prefixed_;
    bool keepRows_;
    bool warned_ = false;
    ImageListTotals totals_;
    std::uint64_t rowCount_ = 0;
    std::vector<ImageRow> rows_;
};

// Hands each name of a --files-from list to name; false when the list cannot be read.
bool ReadNameList(const std::string &list, bool nulSeparated, const std::function<void(const std::string &)> &name,
                  std::string &error)
{
    // The "e" mode flag opens the file close-on-exec. "-" reads standard input, which is never
    // closed here.
    std::FILE *in = list == "-" ? stdin : std::fopen(list.c_str(), "re");
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    char *buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    const int separator = nulSeparated ? '\0' : '\n';
    // getdelim returns -1 at end of file or on an error, which ends the loop. The last name may
    // lack its separator, hence the check before pop_back.
    while ((length = ::getdelim(&buffer, &capacity, separator, in)) > 0) {
        std::string entry(buffer, std::size_t(length));
        if (entry.back() == char(separator))
            entry.pop_back();
        // Empty entries, such as blank lines or two NULs in a row, are skipped. With newlines, a
        // carriage return stays part of the name.
        if (!entry.empty())
            name(entry);
    }
    // ferror tells a read error from the end of the list. Names read before the error have already
    // been listed.
    const bool failed = std::ferror(in);
    if (failed)
        error = std::strerror(errno);
    std::free(buffer);
    if (in != stdin)
        std::fclose(in);
    return !failed;
}

}  // namespace

int RunScanCommandWith(ScanReportWriter writeReport, int argc, char **argv, std::FILE *out, std::FILE *err,
                       KindTable table)
{
    std::optional<std::string_view> filterName;
    RowListing listing;
    listing.Kinds = KindSet(table, false);
    bool count = false;
    bool recursive = false;
    std::optional<std::string> reportPath;
    std::optional<std::string> filesFrom;
    OutputFormat outputFormat = OutputFormat::Tsv;
    SortState sort;
    bool descending = false;
    bool nullEnded = false;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    // Anything empty, not starting with '-', exactly "-", or after "--" is an operand. Exact flags
    // are tested first, then options with a value. The bare value options at the end are only
    // reached when OptionValue found no value.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            operands.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            WriteText(out, ScanHelpText(table));
            return 0;
        } else if (arg == "--version") {
            WriteText(out, "quillet-scan " QUILLET_VERSION "\n");
            return 0;
        } else if (arg == "-0" || arg == "--null") {
            nullEnded = true;
        } else if (arg == "--count") {
            count = true;
        } else if (arg == "--desc") {
            descending = true;
        } else if (arg == "--recursive") {
            recursive = true;
        } else if (arg == "--tree") {
            listing.Tree = true;
        } else if (arg == "--by-content") {
            listing.Rule = ProbeRule::ByContent;
        } else if (std::optional<std::string_view> file = OptionValue(arg, "--report", i, argc, argv)) {
            if (file->empty())
                return Fail(err, "--report needs a file name ending in .rtf or .txt");
            reportPath = std::string(*file);
        } else if (std::optional<std::string_view> list = OptionValue(arg, "--files-from", i, argc, argv)) {
            if (list->empty())
                return Fail(err, "--files-from needs a file (\"-\" for standard input)");
            filesFrom = std::string(*list);
        } else if (std::optional<std::string_view> name = OptionValue(arg, "--format", i, argc, argv)) {
            const std::optional<OutputFormat> format = OutputFormatOfName(*name);
            if (!format)
                return Fail(err, "unknown format \"" + std::string(*name) + "\"; use tsv, csv or json");
            outputFormat = *format;
        } else if (std::optional<std::string_view> key = OptionValue(arg, "--sort", i, argc, argv)) {
            static constexpr std::string_view keys[] = {"ext", "width", "height", "name"};
            auto found = std::find(std::begin(keys), std::end(keys), *key);
            if (found == std::end(keys))
                return Fail(err, "unknown sort key \"" + std::string(*key) + "\"; use " + SortKeyChoices);
            // SortKey is the key's index in keys: ext 0, width 1, height 2, name 3.
            sort.SortKey = std::uint8_t(found - std::begin(keys));
        } else if (std::optional<std::string_view> set = OptionValue(arg, "--kinds", i, argc, argv)) {
            if (*set != "eight" && *set != "all")
                return Fail(err, "unknown set of kinds \"" + std::string(*set) + "\"; use eight or all");
            listing.Kinds = KindSet(table, *set == "all");
        } else if (std::optional<std::string_view> kind = OptionValue(arg, "--filter", i, argc, argv)) {
            filterName = kind;
        } else if (arg == "--report") {
            return Fail(err, "--report needs a file name ending in .rtf or .txt");
        } else if (arg == "--files-from") {
            return Fail(err, "--files-from needs a file (\"-\" for standard input)");
        } else if (arg == "--format") {
            return Fail(err, "--format needs a format: tsv, csv or json");
        } else if (arg == "--kinds") {
            return Fail(err, "--kinds needs a set: eight or all");
        } else if (arg == "--sort" || arg == "--filter") {
            return Fail(err, std::string(arg) + " needs " +
                                 (arg == "--sort" ? "a key: " + SortKeyChoices
                                                  : "a kind: " + KindChoices(listing.Kinds)));
        } else {
            return Fail(err, "unknown option \"" + std::string(arg) + "\" (see --help)");
        }
    }
    // The kind is looked up among the set --kinds chose, wherever that option stands.
    if (filterName) {
        listing.FilterIndex = FilterIndexOfName(*filterName, listing.Kinds);
        if (listing.FilterIndex < 0)
            return Fail(err, "unknown kind \"" + std::string(*filterName) + "\"; use " +
                                 KindChoices(listing.Kinds));
    }
    // Checked after the loop, so --desc may come before --sort.
    if (descending && !sort.IsSorted())
        return Fail(err, "--desc needs --sort (see --help)");
    // The report is that of the statistics by folders.
    recursive = recursive || reportPath.has_value();
    // When several listing-only options are given, the first of sort, desc, count, tree and
    // files-from is the one named. The message names --report when a report file was given, since
    // that is what turned recursion on.
    if (recursive && (sort.IsSorted() || descending || count || listing.Tree || filesFrom)) {
        const char *option = sort.IsSorted() ? "--sort"
                             : descending    ? "--desc"
                             : count         ? "--count"
                             : listing.Tree  ? "--tree"
                                             : "--files-from";
        return Fail(err, std::string(option) + " applies to the listing, not to " +
                             (reportPath ? "--report" : "--recursive") + " (see --help)");
    }
    std::optional<bool> rtf;
    if (reportPath) {
        rtf = ReportIsRtf(*reportPath);
        if (!rtf)
            return Fail(err, "cannot tell the report's type from \"" + *reportPath +
                                 "\": give a file name ending in .rtf (rich text) or .txt (plain text)");
    }
    // Set only once --desc is known to come with --sort.
    sort.SortDescending = descending ? 1 : 0;
    ScanWriter writer(out, outputFormat, nullEnded);

    if (recursive) {
        // Unlike a listing operand, an unreadable recursive folder ends the run with status 2
        // before any scan.
        if (operands.size() != 1)
            return Fail(err, operands.empty() ? "no folder given (see --help)"
                                              : "--recursive takes exactly one folder (see --help)");
        const std::string &folder = operands.front();
        if (DIR *dir = ::opendir(folder.c_str())) {
            ::closedir(dir);
        } else {
            const int error = errno;
            return Fail(err, "cannot read the folder \"" + Escaped(folder) + "\": " + std::strerror(error));
        }
        ScanResults scan;
        // Warnings and the scan both use the absolute folder, so warned paths are absolute.
        const std::string scanned = AbsoluteFolder(folder);
        WarningScanStep warnings(err, scanned);
        ScanFolder(scanned, FilterMasks(listing.FilterIndex, listing.Kinds), scan, &warnings, 0, listing.Rule);
        // The report first: when it cannot be written, nothing is printed either.
        if (reportPath) {
            // writeReport may be null in a program without a font engine; otherwise an empty
            // string means the report was written.
            std::string error = writeReport ? writeReport(scan, *reportPath, *rtf, listing.Kinds)
                                            : "cannot write the report: this program has no font engine";
            if (!error.empty())
                return Fail(err, error);
        }
        WriteStatistics(writer, scan);
        WriteFolderTable(writer, scan, listing.Kinds);
        // fflush surfaces write errors held in the stream's buffer, which would otherwise go
        // unnoticed; they give status 2 even after a complete scan.
        if (std::fflush(out) != 0)
            return Fail(err, std::string("cannot write the output: ") + std::strerror(errno));
        // 1 when any folder or file of the scan could not be read.
        return warnings.Warned() ? 1 : 0;
    }

    if (operands.empty() && !filesFrom)
        return Fail(err, "no file or folder given (see --help)");
    // A name below its folder when one folder is listed; with more, each row says where
    // it comes from.
    const bool prefixed = operands.size() > 1 || filesFrom.has_value();
    // Rows are kept only for sorting; otherwise each is written as soon as it is found.
    OperandListing rows(writer, err, listing, prefixed, sort.IsSorted());
    // The header is written before any row, and before a --files-from list is read.
    writer.RowsHeader();
    for (const std::string &operand : operands)
        rows.List(operand);
    if (filesFrom) {
        std::string error;
        // Rows already written are flushed before the error, and the run then ends with status 2.
        if (!ReadNameList(*filesFrom, nullEnded, [&](const std::string &name) { rows.List(name); }, error)) {
            std::fflush(out);
            return Fail(err, "cannot read the list \"" + Escaped(*filesFrom) + "\": " + error);
        }
    }
    if (sort.IsSorted()) {
        // SortedOrder gives the positions of the kept rows in sorted order; the rows are written
        // through that order without being moved.
        for (std::size_t position : SortedOrder(rows.Rows(), sort))
            rows.Write(rows.Rows()[position]);
    }
    if (count)
        WriteTotals(writer, rows.RowCount(), rows.Totals(), listing.Kinds);
    if (std::fflush(out) != 0)
        return Fail(err, std::string("cannot write the output: ") + std::strerror(errno));
    // 1 when any operand, file or folder was warned about.
    return rows.Warned() ? 1 : 0;
}

}  // namespace quillet
