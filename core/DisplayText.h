#pragma once
// Texts shown to the user from values the program keeps otherwise. File names and paths
// are kept as the file system's bytes; they become text only to be shown, and text typed
// by the user becomes bytes again, both by the locale's file-name coding (bytes that do
// not decode show as replacement characters, the bytes are kept). Counts are whole
// numbers with the locale's digit grouping.

#include <concepts>
#include <string>
#include <type_traits>

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>

namespace quillet {

inline QString DisplayText(const std::string &bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The last part of a path (all of it when it has no slash), as text.
inline QString DisplayFileName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return DisplayText(slash == std::string::npos ? path : path.substr(slash + 1));
}

template <std::integral Number>
QString DisplayNumber(Number value, const QLocale &locale = QLocale())
{
    if constexpr (std::is_signed_v<Number>)
        return locale.toString(qlonglong(value));
    else
        return locale.toString(qulonglong(value));
}

inline std::string NameBytes(const QString &text) { return QFile::encodeName(text).toStdString(); }

}  // namespace quillet
