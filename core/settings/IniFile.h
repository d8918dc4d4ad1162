#pragma once
// A small INI file that changes only what it is told to change: sections, keys, comments,
// blank lines and line endings it does not touch stay exactly as they were. Section and
// key names match without regard to case, and the first of duplicates counts, as the
// Windows profile functions have it.

#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quillet {

// An INI integer: decimal with an optional sign, or hexadecimal after "0x" or "$"
// (eight digits at most, taken as 32 bits). Blanks around it are ignored; anything
// else, an empty text included, is not a number.
std::optional<qint32> ParseIniInteger(QByteArrayView text);

class IniFile {
public:
    // The most that Read takes: a settings file holds a handful of keys, and even with
    // a user's comments and other sections stays far below this.
    static constexpr qint64 SizeLimit = 64 * 1024;

    // The file's contents; a missing file gives an empty one. std::nullopt when the
    // file exists but cannot be read, is not a regular file (read without blocking, so
    // that a FIFO cannot stop the start) or is larger than SizeLimit.
    static std::optional<IniFile> Read(const QString &path);
    static IniFile FromBytes(const QByteArray &bytes);

    // The value of a key, blanks around it removed; std::nullopt for a missing key.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    // Replaces the key's line, or adds it at the end of its section, or adds the
    // section at the end of the file.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    QByteArray bytes() const;
    // Replaces the file as a whole or not at all (written beside it, flushed, then
    // renamed; a link to a regular file keeps pointing at it); makes its folder when
    // missing. Throws IniFileError "Unable to write to <path>", the old file unchanged.
    void write(const QString &path) const;

private:
    // The index of the line after the section's header; std::nullopt when missing.
    std::optional<size_t> sectionStart(QByteArrayView section) const;
    // The index of the key's line within the section that starts at `start`.
    std::optional<size_t> keyLine(size_t start, QByteArrayView key) const;

    std::vector<QByteArray> lines_;  // without their line endings
    QByteArray newline_ = "\n";      // the file's own line ending is kept
};

}  // namespace quillet
