#pragma once
// How quillet-scan writes its records: tab-separated lines with escapes (or NUL-ended
// records with the bytes as they are), CSV after RFC 4180, or JSON Lines. The listing,
// its totals and the statistics by folders all go through one writer, so that every
// table holds to the same rules in every format.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

enum class OutputFormat { Tsv, Csv, Json };

// "tsv", "csv" or "json"; none for another name.
std::optional<OutputFormat> OutputFormatOfName(std::string_view name);

// Appends bytes so that they stay within one field of one line: the backslash, tab,
// newline and carriage return as \\, \t, \n, \r; every other control byte as \xHH.
void AppendEscaped(std::string &line, std::string_view bytes);
std::string Escaped(std::string_view bytes);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// A JSON string of bytes: well-formed UTF-8 as it is (quotes, backslashes and control
// characters escaped); each ill-formed part becomes U+FFFD, as Unicode's decoders
// replace them (one for each maximal subpart: a cut sequence is one, a stray byte one).
void AppendJsonString(std::string &line, std::string_view bytes);

class ScanWriter {
public:
    // nullEnded: with tsv, records end with NUL and names go out byte for byte.
    ScanWriter(std::FILE *out, OutputFormat format, bool nullEnded);

    OutputFormat Format() const { return format_; }

    // The listing: csv's header line, then one record per image.
    void RowsHeader();
    void Row(std::string_view kind, std::uint32_t width, std::uint32_t height, std::string_view path);

    // Between two tables: an empty line in tsv and csv, nothing in json.
    void Break();

    // A table of labelled values (the totals, the statistics lines): csv's header, then
    // one record each. A value of only digits is a number in json; none: a notice.
    void LabelsHeader();
    void Label(std::string_view label, std::optional<std::string_view> value);

    // The per-folder table of the statistics: header names, then per folder its count,
    // a mark (tsv, csv) or a kind name (json) per kind column, empty where it has none,
    // and its key.
    void FoldersHeader(std::string_view filesColumn, const std::vector<std::string_view> &marks,
                       std::string_view folderColumn);
    void Folder(std::uint64_t images, const std::vector<std::string_view> &marks,
                const std::vector<std::string_view> &kinds, std::string_view key);

private:
    void AppendName(std::string_view name);
    void AppendJsonPath(std::string_view key, std::string_view path);
    void EndRecord();

    std::FILE *out_;
    OutputFormat format_;
    bool nullEnded_;
    std::string line_;
};

}  // namespace quillet
