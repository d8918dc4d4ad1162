#include "windows/chooser/CopyCommand.h"

#include <cstring>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "core/DisplayText.h"
#include "core/FileListing.h"
#include "core/chooser/ChooserTexts.h"
#include "core/text/BilingualText.h"
#include "core/text/Language.h"
#include "ui/messages/KavoMessages.h"
#include "ui/progress/KavoFormProgress.h"
#include "windows/chooser/TfrmBrowseDir.h"

namespace quillet {

std::string CopyTargetFolder;

namespace {

// The most failures one message lists; the rest are counted.
constexpr std::size_t ListedFailures = 8;

const BilingualText notCopiedInto("Not copied into “%1”:", "Не скопировано в «%1»:");
const BilingualText nameExists("a file of this name exists", "файл с таким именем уже есть");
const BilingualText moreFailures("... and %1 more", "... и ещё %1");

}  // namespace

QString CopyFailureMessage(const std::vector<CopyFailure> &failures, const std::string &targetFolder,
                           int languageIndex)
{
    QString text = notCopiedInto[languageIndex].arg(DisplayText(targetFolder));
    for (std::size_t i = 0; i < failures.size() && i < ListedFailures; ++i) {
        const CopyFailure &failure = failures[i];
        const QString reason = failure.Stage == CopyStage::NameExists ? nameExists[languageIndex]
                                                                      : QString::fromLocal8Bit(std::strerror(failure.Error));
        text += QStringLiteral("\r") + DisplayFileName(failure.Source) + QStringLiteral(" — ") + reason;
    }
    if (failures.size() > ListedFailures)
        text += QStringLiteral("\r") + moreFailures[languageIndex].arg(failures.size() - ListedFailures);
    return text;
}

bool CopyFiles(QWidget *owner, const std::string &sourceFolder, const std::vector<std::string> &names,
               bool renameOnCollision, const std::string &targetFolder)
{
    if (names.empty() || targetFolder.empty())
        return false;
    const std::string folder = WithTrailingSlash(sourceFolder);
    std::vector<std::string> sources;
    sources.reserve(names.size());
    for (const std::string &name : names)
        sources.push_back(folder + name);

    CopyOutcome outcome;
    {
        ProgressScope progress(owner, pmCopying, sources.size(), QString(), true);
        // Between files the progress steps let events run; inside a large file we let
        // them run about 30 times a second, so Stop answers at once.
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        CopyObserver observer;
        observer.StopNow = [&sinceEvents] {
            if (sinceEvents.elapsed() >= 33) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            return StopRequested();
        };
        observer.FileDone = [] { StepRemaining(); };
        outcome = CopyFilesInto(sources, targetFolder, renameOnCollision, observer);
    }
    if (!outcome.Failures.empty())
        ShowMessageOver(owner, CopyFailureMessage(outcome.Failures, targetFolder, LanguageIndex()), mkError);
    return outcome.Succeeded();
}

bool CopySelectedFiles(QWidget *owner, const std::vector<std::string> &paths, DriveTable &drives,
                       const VolumeSources &sources)
{
    if (paths.empty())
        return false;
    std::string target = CopyTargetFolder;
    if (!ChooseFolder(owner, drives, target, 0, FolderChooserTexts().copyPrompt.text(), sources))
        return false;
    CopyTargetFolder = target;

    // The rows share their folder; files of other folders are copied folder by folder.
    bool copied = true;
    std::size_t first = 0;
    while (first < paths.size()) {
        const std::string folder = paths[first].substr(0, paths[first].rfind('/') + 1);
        std::vector<std::string> names;
        std::size_t next = first;
        for (; next < paths.size() && paths[next].substr(0, paths[next].rfind('/') + 1) == folder; ++next)
            names.push_back(paths[next].substr(folder.size()));
        copied = CopyFiles(owner, folder, names, true, CopyTargetFolder) && copied;
        first = next;
    }
    return copied;
}

}  // namespace quillet
