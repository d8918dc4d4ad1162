/*
 * Keeps an INI file as a list of lines without their endings, plus the line ending taken from the
 * first line, so that bytes() gives the text back unchanged except where setValue replaced or
 * inserted lines. Read and FromBytes fill the lines. value and setValue find a section with
 * sectionStart, then a key inside it with keyLine; both scan from the top, so the first match
 * counts. write sends bytes() through an atomic file write and throws IniFileError when that
 * fails.
 */
#include "core/settings/IniFile.h"

#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/io/AtomicFile.h"
#include "core/io/RegularFile.h"
#include "core/settings/QuilletError.h"

namespace quillet {

namespace {

bool IsSectionHeader(QByteArrayView trimmed)
{
    // Text after the closing bracket is ignored, so "[Parameters] ; note" is a header too.
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.contains(']');
}

QByteArrayView SectionName(QByteArrayView trimmed)
{
    // The front is '[', so the first ']' is at index 1 or later and the slice length is never
    // negative; "[]" gives an empty name.
    return trimmed.sliced(1, trimmed.indexOf(']') - 1).trimmed();
}

bool IsComment(QByteArrayView trimmed)
{
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

bool SameName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<qint32> ParseIniInteger(QByteArrayView text)
{
    text = text.trimmed();
    bool negative = false;
    // Only one sign is taken: "+-5" leaves "-5", whose '-' then fails the digit check.
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    QByteArrayView digits;
    bool hexadecimal = false;
    if (text.startsWith('$')) {
        digits = text.sliced(1);
        hexadecimal = true;
    } else if (text.startsWith("0x") || text.startsWith("0X")) {
        digits = text.sliced(2);
        hexadecimal = true;
    } else {
        digits = text;
    }
    if (digits.isEmpty())
        return std::nullopt;

    qint64 magnitude = 0;
    if (hexadecimal) {
        // With eight hex digits at most, magnitude stays within 32 bits, so the loop cannot
        // overflow.
        if (digits.size() > 8)
            return std::nullopt;
        for (char c : digits) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return std::nullopt;
            magnitude = magnitude * 16 + digit;
        }
        // "$FFFFFFFF" is -1, as a 32-bit value; a sign negates in 32 bits as well, so
        // that "-$80000000" stays the smallest value instead of overflowing.
        const auto bits = quint32(magnitude);
        return qint32(negative ? 0u - bits : bits);
    }
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Stopping just past 2^31 keeps the qint64 from overflowing on long inputs and still lets
        // "-2147483648" through; "2147483648" without a sign is refused below.
        if (magnitude > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        return qint32(-magnitude);
    if (magnitude > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(magnitude);
}

std::optional<IniFile> IniFile::Read(const QString &path)
{
    const BoundedRead read = ReadRegularFile(QFile::encodeName(path).toStdString(), SizeLimit);
    switch (read.Outcome) {
    case BoundedRead::Read:
        return FromBytes(read.Bytes);
    case BoundedRead::Missing:
        return IniFile();
    case BoundedRead::NotRegular:
    case BoundedRead::TooLarge:
    case BoundedRead::Failed:
        break;
    }
    return std::nullopt;
}

IniFile IniFile::FromBytes(const QByteArray &bytes)
{
    IniFile ini;
    // Empty input gives no lines at all, so bytes() returns empty rather than a lone line ending.
    if (bytes.isEmpty())
        return ini;
    // The line ending is judged by the first line alone, so mixed endings are written back in that
    // one: "a\r\nb\nc" comes back as "a\r\nb\r\nc".
    const qsizetype firstBreak = bytes.indexOf('\n');
    if (firstBreak > 0 && bytes.at(firstBreak - 1) == '\r')
        ini.newline_ = "\r\n";
    // A final line break leaves an empty last line, so that bytes() gives the file back.
    for (QByteArray &line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

std::optional<size_t> IniFile::sectionStart(QByteArrayView section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        const QByteArrayView trimmed = QByteArrayView(lines_[i]).trimmed();
        if (IsSectionHeader(trimmed) && SameName(SectionName(trimmed), section))
            return i + 1;
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::keyLine(size_t start, QByteArrayView key) const
{
    for (size_t i = start; i < lines_.size(); ++i) {
        const QByteArrayView trimmed = QByteArrayView(lines_[i]).trimmed();
        if (IsSectionHeader(trimmed))
            break;
        const qsizetype equals = trimmed.indexOf('=');
        // Comment lines are passed over even when they hold '=' with the key's name before it.
        if (IsComment(trimmed) || equals < 0)
            continue;
        // Only the first match in the section counts; a later duplicate stays in the file but is
        // never read or changed.
        if (SameName(trimmed.first(equals).trimmed(), key))
            return i;
    }
    return std::nullopt;
}

std::optional<QByteArray> IniFile::value(QByteArrayView section, QByteArrayView key) const
{
    const std::optional<size_t> start = sectionStart(section);
    if (!start)
        return std::nullopt;
    const std::optional<size_t> line = keyLine(*start, key);
    if (!line)
        return std::nullopt;
    const QByteArrayView text(lines_[*line]);
    // Only the first '=' separates, so "Path=a=b" gives "a=b".
    return text.sliced(text.indexOf('=') + 1).trimmed().toByteArray();
}

void IniFile::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    // The entry has no blanks around '=', and a replaced line loses any spacing or trailing text
    // it had.
    const QByteArray entry = key.toByteArray() + '=' + value.toByteArray();
    const std::optional<size_t> start = sectionStart(section);
    if (!start) {
        // Example: "[A]\nx=1\n" holds the lines "[A]", "x=1", ""; the empty one is dropped, a
        // blank separator added, and an empty line pushed back at the end, giving
        // "[A]\nx=1\n\n[S]\nk=v\n".
        if (!lines_.empty() && lines_.back().isEmpty())
            lines_.pop_back();  // the final line break, given back below
        if (!lines_.empty() && !QByteArrayView(lines_.back()).trimmed().isEmpty())
            lines_.emplace_back();  // a blank line between sections
        lines_.push_back('[' + section.toByteArray() + ']');
        lines_.push_back(entry);
        lines_.emplace_back();
        return;
    }
    if (const std::optional<size_t> line = keyLine(*start, key)) {
        lines_[*line] = entry;
        return;
    }
    // After the section's last entry, so that blank lines before the next section stay
    // where they are.
    size_t insertAt = *start;
    // Comment lines count as entries here, so a comment that ends the section stays above the new
    // key; a section with no entries gets the key straight under its header.
    for (size_t i = *start; i < lines_.size(); ++i) {
        const QByteArrayView trimmed = QByteArrayView(lines_[i]).trimmed();
        if (IsSectionHeader(trimmed))
            break;
        if (!trimmed.isEmpty())
            insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + qsizetype(insertAt), entry);
}

QByteArray IniFile::bytes() const
{
    QByteArray bytes;
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The line ending goes between lines only; the final line break comes from the empty last
        // line that FromBytes or setValue keeps.
        if (i > 0)
            bytes += newline_;
        bytes += lines_[i];
    }
    return bytes;
}

void IniFile::write(const QString &path) const
{
    // A folder that cannot be made shows up as the failed write below and its IniFileError.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray contents = bytes();
    if (!WriteFileAtomically(QFile::encodeName(path).toStdString(),
                             std::string_view(contents.constData(), std::size_t(contents.size()))).ok())
        throw IniFileError(QStringLiteral("Unable to write to %1").arg(path));
}

}  // namespace quillet
