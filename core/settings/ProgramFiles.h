#pragma once
// Where the program keeps its own files. An installed copy keeps its settings in
// $XDG_CONFIG_HOME/Quillet/Quillet.ini and its failure log in
// $XDG_STATE_HOME/Quillet/Quillet.log, and never writes into its bin folder (which root
// could). A portable copy, one with a settings file already standing beside its
// executable ("quillet.ini" beside "quillet"), keeps both files there.

#include <QString>

namespace quillet {

// The running executable's full path.
QString ExecutablePath();

// The path with the extension of its file name replaced by `extension` (".ini"); a name
// without an extension gets it appended.
QString ChangeFileExtension(const QString &path, const QString &extension);

// True when the executable at `executable` is a portable copy: a regular file with its
// name and ".ini" stands beside it.
bool IsPortableCopy(const QString &executable);

// A base folder of the user's: the variable's value when it is an absolute path (the
// base-directory rules ignore relative ones), else $HOME/belowHome.
QString UserBaseFolder(const char *variable, const QString &belowHome);

// The settings file and the failure log of the copy at `executable`.
QString SettingsLocation(const QString &executable = ExecutablePath());
QString FailureLogLocation(const QString &executable = ExecutablePath());

}  // namespace quillet
