#pragma once
// The copy command: asks for the target folder in the folder chooser and copies the
// selected files there with the progress window, never overwriting anything.

#include <string>
#include <vector>

#include <QString>

#include "core/fileops/CopyEngine.h"
#include "core/volumes/DriveTable.h"
#include "platform/volumes/Volumes.h"

class QWidget;

namespace quillet {

// The destination of the last accepted copy in this run; the chooser opens there.
extern std::string CopyTargetFolder;

// Copies the named files (names only) of sourceFolder into targetFolder in the progress
// window (mode 5, with Stop). Existing files are never overwritten: with
// renameOnCollision the copy takes the first free "name (n).ext", without it the file
// is reported and not copied. Failures are shown in the message window over owner.
// True when every file was copied and the copy was not stopped.
bool CopyFiles(QWidget *owner, const std::string &sourceFolder, const std::vector<std::string> &names,
               bool renameOnCollision, const std::string &targetFolder);

// The main window's copy command for the selected files (full paths, in list order):
// the chooser over owner at CopyTargetFolder, then CopyFiles into the chosen folder.
// drives is the owner's drive table (it receives the chooser's when volumes changed).
// False when the chooser was closed without a folder or the copy did not fully succeed.
bool CopySelectedFiles(QWidget *owner, const std::vector<std::string> &paths, DriveTable &drives,
                       const VolumeSources &sources = {});

// The error message of a copy's failures, in a language.
QString CopyFailureMessage(const std::vector<CopyFailure> &failures, const std::string &targetFolder,
                           int languageIndex);

}  // namespace quillet
