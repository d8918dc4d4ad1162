/*
 * Turns scan records into bytes on a FILE in one of three formats. Free functions encode single
 * fields: AppendEscaped for tab-separated fields, AppendCsvQuoted for CSV, and AppendJsonString,
 * which uses Utf8Sequence to replace ill-formed UTF-8. ScanWriter builds each record in line_
 * through those encoders and passes it to EndRecord. EndRecord adds the format's terminator,
 * writes the whole record at once and empties the buffer. The header methods assign line_
 * outright, so they rely on EndRecord having left it empty, which holds between any two public
 * calls.
 */
#include "cli/ScanOutput.h"

#include <charconv>

#include <QByteArray>

namespace quillet {

namespace {

// to_chars writes at most 20 digits for a 64-bit value, so 24 bytes always suffice and the call
// cannot fail; end points one past the last digit.
void AppendNumber(std::string &line, std::uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, std::size_t(end - digits));
}

// True only for a non-empty run of ASCII digits, so "", "-3" and "1,024" are not numbers; Label
// uses it to choose between a bare number and a quoted string.
bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The UTF-8 sequence at the start of bytes: its length when it is well-formed (complete
// true); otherwise the length of its longest start that could still have become one,
// at least 1, which a decoder replaces by one U+FFFD (Unicode's "maximal subpart").
std::size_t Utf8Sequence(std::string_view bytes, bool &complete)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // bytes must not be empty, since byte(0) is read unchecked; both callers pass a suffix that
    // starts inside the text.
    const unsigned char lead = byte(0);
    complete = true;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        // C0 and C1, F5 to FF, and a lone continuation byte (80 to BF) start no sequence: one
        // ill-formed byte.
        complete = false;
        return 1;
    }
    std::size_t at = 1;
    // Stops at the first byte out of range or at the end of bytes. Example: for E2 82 41, at is 2
    // on reaching 41, so E2 82 count as one cut sequence and the caller reads 41 afresh.
    for (; at < length && at < bytes.size(); ++at) {
        const unsigned char b = byte(at);
        if (at == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
            break;
    }
    // A sequence cut short by the end of bytes is ill-formed too, since at then stays below
    // length.
    complete = at == length;
    return at;
}

// A CSV field after RFC 4180: in quotes, each quote doubled; line breaks and commas
// stay inside the quotes.
void AppendCsvQuoted(std::string &line, std::string_view bytes)
{
    // Example: a"b becomes "a""b".
    line.push_back('"');
    for (char c : bytes) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

}  // namespace

std::optional<OutputFormat> OutputFormatOfName(std::string_view name)
{
    // Names match exactly, so "TSV" or "json " give none.
    if (name == "tsv")
        return OutputFormat::Tsv;
    if (name == "csv")
        return OutputFormat::Csv;
    if (name == "json")
        return OutputFormat::Json;
    return std::nullopt;
}

void AppendEscaped(std::string &line, std::string_view bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Bytes from 0x80 up count as plain and pass unchanged, so UTF-8 names stay readable; only
    // control bytes, DEL and the backslash are escaped.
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
        // Example: ESC (0x1B) becomes \x1b and DEL becomes \x7f; escaping the backslash itself
        // keeps every escape unambiguous to undo.
        default: line.append("\\x").append(1, hex[b >> 4]).append(1, hex[b & 0xF]); break;
        }
        // Resumes after the escaped byte; the inner loop then copies the next plain run.
        at = end + 1;
    }
}

std::string Escaped(std::string_view bytes)
{
    std::string text;
    AppendEscaped(text, bytes);
    return text;
}

bool IsValidUtf8(std::string_view bytes)
{
    bool complete = true;
    // Stops at the first ill-formed sequence; empty bytes count as valid.
    for (std::size_t at = 0; at < bytes.size() && complete;)
        at += Utf8Sequence(bytes.substr(at), complete);
    return complete;
}

void AppendJsonString(std::string &line, std::string_view bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    line.push_back('"');
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[at]);
        // Each ill-formed subpart gives one U+FFFD and is skipped by its length, which is at least
        // 1, so the loop always advances.
        if (b >= 0x80) {
            bool complete = true;
            const std::size_t length = Utf8Sequence(bytes.substr(at), complete);
            if (complete)
                line.append(bytes.substr(at, length));
            else
                line.append("\xEF\xBF\xBD");  // U+FFFD
            at += length;
            continue;
        }
        switch (b) {
        case '"': line.append("\\\""); break;
        case '\\': line.append("\\\\"); break;
        case '\n': line.append("\\n"); break;
        case '\r': line.append("\\r"); break;
        case '\t': line.append("\\t"); break;
        default:
            if (b < 0x20)
                line.append("\\u00").append(1, hex[b >> 4]).append(1, hex[b & 0xF]);
            else
                line.push_back(char(b));
            break;
        }
        ++at;
    }
    line.push_back('"');
}

// nullEnded is kept only for tsv; with csv or json it has no effect.
ScanWriter::ScanWriter(std::FILE *out, OutputFormat format, bool nullEnded)
    : out_(out), format_(format), nullEnded_(nullEnded && format == OutputFormat::Tsv)
{
}

void ScanWriter::EndRecord()
{
    switch (format_) {
    case OutputFormat::Tsv: line_.push_back(nullEnded_ ? '\0' : '\n'); break;
    case OutputFormat::Csv: line_.append("\r\n"); break;
    case OutputFormat::Json: line_.push_back('\n'); break;
    }
    // One fwrite per record, then line_ is emptied for the next record.
    std::fwrite(line_.data(), 1, line_.size(), out_);
    line_.clear();
}

void ScanWriter::AppendName(std::string_view name)
{
    switch (format_) {
    case OutputFormat::Tsv:
        if (nullEnded_)
            line_.append(name);
        else
            AppendEscaped(line_, name);
        break;
    case OutputFormat::Csv: AppendCsvQuoted(line_, name); break;
    case OutputFormat::Json: AppendJsonString(line_, name); break;
    }
}

// "path":"..." and, for a name that is not UTF-8, "path_base64" with its exact bytes.
void ScanWriter::AppendJsonPath(std::string_view key, std::string_view path)
{
    line_.push_back('"');
    line_.append(key).append("\":");
    AppendJsonString(line_, path);
    // An invalid name loses bytes to U+FFFD in the string, so the _base64 member carries its exact
    // bytes; fromRawData wraps the path and toBase64 builds a new array.
    if (!IsValidUtf8(path)) {
        const QByteArray bytes = QByteArray::fromRawData(path.data(), qsizetype(path.size())).toBase64();
        line_.append(",\"").append(key).append("_base64\":\"");
        line_.append(bytes.constData(), std::size_t(bytes.size())).push_back('"');
    }
}

void ScanWriter::RowsHeader()
{
    if (format_ != OutputFormat::Csv)
        return;
    // tsv and json carry no header line; the column order here matches Row's.
    line_ = "kind,width,height,path";
    EndRecord();
}

void ScanWriter::Row(std::string_view kind, std::uint32_t width, std::uint32_t height, std::string_view path)
{
    // Each JSON row is one object with members kind, width, height and path, the two sizes as bare
    // numbers.
    if (format_ == OutputFormat::Json) {
        line_.append("{\"kind\":");
        AppendJsonString(line_, kind);
        line_.append(",\"width\":");
        AppendNumber(line_, width);
        line_.append(",\"height\":");
        AppendNumber(line_, height);
        line_.push_back(',');
        AppendJsonPath("path", path);
        line_.push_back('}');
        EndRecord();
        return;
    }
    // In csv the kind goes in unquoted and the path quoted; in tsv both go through AppendName.
    const char separator = format_ == OutputFormat::Csv ? ',' : '\t';
    if (format_ == OutputFormat::Csv)
        line_.append(kind);
    else
        AppendName(kind);
    line_.push_back(separator);
    AppendNumber(line_, width);
    line_.push_back(separator);
    AppendNumber(line_, height);
    line_.push_back(separator);
    AppendName(path);
    EndRecord();
}

void ScanWriter::Break()
{
    // In tsv and csv, EndRecord on the empty line_ writes just the terminator: an empty line, or a
    // lone NUL when nullEnded.
    if (format_ != OutputFormat::Json)
        EndRecord();
}

void ScanWriter::LabelsHeader()
{
    if (format_ != OutputFormat::Csv)
        return;
    line_ = "label,value";
    EndRecord();
}

void ScanWriter::Label(std::string_view label, std::optional<std::string_view> value)
{
    switch (format_) {
    case OutputFormat::Tsv:
        // tsv labels and values are appended as they are, not through AppendEscaped; without a
        // value only the label is on the line.
        line_.append(label);
        if (value)
            line_.append("\t").append(*value);
        break;
    case OutputFormat::Csv:
        AppendCsvQuoted(line_, label);
        line_.push_back(',');
        // Without a value the line ends after the comma, an empty second field. Example: "1024" is
        // written bare, "1,024" quoted.
        if (value) {
            if (AllDigits(*value))
                line_.append(*value);
            else
                AppendCsvQuoted(line_, *value);
        }
        break;
    case OutputFormat::Json:
        line_.append("{\"label\":");
        AppendJsonString(line_, label);
        // A missing value omits the value member altogether.
        if (value) {
            line_.append(",\"value\":");
            if (AllDigits(*value))
                line_.append(*value);
            else
                AppendJsonString(line_, *value);
        }
        line_.push_back('}');
        break;
    }
    EndRecord();
}

void ScanWriter::FoldersHeader(std::string_view filesColumn, const std::vector<std::string_view> &marks,
                               std::string_view folderColumn)
{
    // json has no header, since each folder object names its own members.
    if (format_ == OutputFormat::Json)
        return;
    const char separator = format_ == OutputFormat::Csv ? ',' : '\t';
    line_.append(filesColumn);
    for (std::string_view mark : marks)
        line_.append(1, separator).append(mark);
    line_.append(1, separator).append(folderColumn);
    EndRecord();
}

void ScanWriter::Folder(std::uint64_t images, const std::vector<std::string_view> &marks,
                        const std::vector<std::string_view> &kinds, std::string_view key)
{
    if (format_ == OutputFormat::Json) {
        line_.append("{\"files\":");
        AppendNumber(line_, images);
        line_.append(",\"kinds\":[");
        bool first = true;
        // Empty kind entries are skipped, so the array lists only the kinds the folder has; marks
        // go unused here, as kinds do in tsv and csv.
        for (std::string_view kind : kinds) {
            if (kind.empty())
                continue;
            if (!first)
                line_.push_back(',');
            first = false;
            AppendJsonString(line_, kind);
        }
        line_.append("],");
        AppendJsonPath("folder", key);
        line_.push_back('}');
        EndRecord();
        return;
    }
    const char separator = format_ == OutputFormat::Csv ? ',' : '\t';
    AppendNumber(line_, images);
    // Empty marks still take their column, so the fields line up with FoldersHeader.
    for (std::string_view mark : marks)
        line_.append(1, separator).append(mark);
    line_.push_back(separator);
    AppendName(key);
    EndRecord();
}

}  // namespace quillet
