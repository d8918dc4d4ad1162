#pragma once
// Where the program keeps its own files: beside the executable when that folder is
// writable (a portable copy), otherwise in the user's folders.

#include <QString>

namespace quillet {

// The running executable's full path.
QString ExecutablePath();

// The path with the extension of its file name replaced by `extension` (".ini"); a name
// without an extension gets it appended.
QString ChangeFileExtension(const QString &path, const QString &extension);

// The executable's path with `extension` when the executable's folder is writable,
// otherwise `fallback`.
QString BesideExecutableOr(const QString &extension, const QString &fallback);

}  // namespace quillet
