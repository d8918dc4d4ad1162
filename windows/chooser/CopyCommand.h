#pragma once
// The copy command: asks for the target folder in the folder chooser and copies the
// selected files there with the progress window, never overwriting anything.

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "core/fileops/CopyEngine.h"
#include "core/volumes/DriveTable.h"
#include "platform/volumes/Volumes.h"

class QWidget;

namespace quillet {

class Job;

// The destination of the last accepted copy in this run; the chooser opens there.
extern std::string CopyTargetFolder;

// Copies the named files (names only) of sourceFolder into targetFolder on a job, under
// the progress window over owner (mode 5, with Stop). Existing files are never
// overwritten: with renameOnCollision the copy takes the first free "name (n).ext",
// without it the file is reported and not copied. When the copy ends, its failures are
// shown in the message window over owner and done learns whether every file was copied
// and the copy was not stopped. The job belongs to owner (null: to no one, and it
// deletes itself when it ends); nullptr when there is nothing to copy (done(false) ran).
Job *CopyFiles(QWidget *owner, const std::string &sourceFolder, const std::vector<std::string> &names,
               bool renameOnCollision, const std::string &targetFolder, std::function<void(bool)> done = {});
// The same for full paths, in their order.
Job *CopyPaths(QWidget *owner, std::vector<std::string> sources, bool renameOnCollision,
               const std::string &targetFolder, std::function<void(bool)> done = {});

// The main window's copy command for the selected files (full paths, in list order):
// the chooser over owner at CopyTargetFolder, then the copy into the chosen folder.
// drives is the owner's drive table (it receives the chooser's when volumes changed).
// nullptr (and done(false)) when the chooser was closed without a folder.
Job *CopySelectedFiles(QWidget *owner, const std::vector<std::string> &paths, DriveTable &drives,
                       const VolumeSources &sources = {}, std::function<void(bool)> done = {});

// The error message of a copy's failures, in a language.
QString CopyFailureMessage(const std::vector<CopyFailure> &failures, const std::string &targetFolder,
                           int languageIndex);

}  // namespace quillet
