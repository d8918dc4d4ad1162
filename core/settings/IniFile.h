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
    // The file's contents; a missing file gives an empty one. std::nullopt when the
    // file exists but cannot be read.
    static std::optional<IniFile> Read(const QString &path);
    static IniFile FromBytes(const QByteArray &bytes);

    // The value of a key, blanks around it removed; std::nullopt for a missing key.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    // Replaces the key's line, or adds it at the end of its section, or adds the
    // section at the end of the file.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    QByteArray bytes() const;
    // Replaces the file as a whole or not at all (written beside it, then renamed);
    // makes its folder when missing. Throws IniFileError "Unable to write to <path>".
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
