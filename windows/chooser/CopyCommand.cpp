/*
 * Runs file copies as background jobs with a progress window. CopySelectedFiles asks for a target
 * folder through ChooseFolder, remembers it in CopyTargetFolder and hands full paths to CopyPaths;
 * CopyFiles joins a folder and bare names and does the same. CopyPaths creates the job and its
 * progress session, and shares two things between the job's work and the GUI side through shared
 * pointers: a stop flag, and the copy outcome. When the job finishes, it reports failures with
 * CopyFailureMessage and then calls done.
 */
#include "windows/chooser/CopyCommand.h"

#include <atomic>
#include <cstring>
#include <memory>

#include <QFile>
#include <QPointer>

#include "core/DisplayText.h"
#include "core/FileListing.h"
#include "core/chooser/ChooserTexts.h"
#include "core/jobs/Job.h"
#include "core/text/BilingualText.h"
#include "core/text/Language.h"
#include "ui/messages/KavoMessages.h"
#include "ui/progress/KavoFormProgress.h"
#include "windows/chooser/TfrmBrowseDir.h"

namespace quillet {

// Empty until the first accepted chooser in the run. CopySelectedFiles opens the chooser here and
// writes the accepted folder back.
std::string CopyTargetFolder;

namespace {

// The most failures one message lists; the rest are counted.
constexpr std::size_t ListedFailures = 8;

const BilingualText notCopiedInto("Not copied into “%1”:", "Не скопировано в «%1»:");
const BilingualText nameExists("a file of this name exists", "файл с таким именем уже есть");
const BilingualText moreFailures("... and %1 more", "... и ещё %1");

}  // namespace

// Builds one string of lines separated by "\r": a heading naming the target folder, then one "name
// — reason" line for each listed failure. For example, 11 failures give the heading, 8 lines and
// "... and 3 more".
QString CopyFailureMessage(const std::vector<CopyFailure> &failures, const std::string &targetFolder,
                           int languageIndex)
{
    QString text = notCopiedInto[languageIndex].arg(DisplayText(targetFolder));
    for (std::size_t i = 0; i < failures.size() && i < ListedFailures; ++i) {
        const CopyFailure &failure = failures[i];
        // A file already at the target gets the fixed text. Any other stage gets the C library's
        // message for the saved errno, which is converted from the locale's encoding.
        const QString reason = failure.Stage == CopyStage::NameExists ? nameExists[languageIndex]
                                                                      : QString::fromLocal8Bit(std::strerror(failure.Error));
        text += QStringLiteral("\r") + DisplayFileName(failure.Source) + QStringLiteral(" — ") + reason;
    }
    if (failures.size() > ListedFailures)
        text += QStringLiteral("\r") + moreFailures[languageIndex].arg(failures.size() - ListedFailures);
    return text;
}

Job *CopyFiles(QWidget *owner, const std::string &sourceFolder, const std::vector<std::string> &names,
               bool renameOnCollision, const std::string &targetFolder, std::function<void(bool)> done)
{
    // The names are appended to the folder as given and keep their order, so CopyPaths sees only
    // full paths.
    const std::string folder = WithTrailingSlash(sourceFolder);
    std::vector<std::string> sources;
    sources.reserve(names.size());
    for (const std::string &name : names)
        sources.push_back(folder + name);
    return CopyPaths(owner, std::move(sources), renameOnCollision, targetFolder, std::move(done));
}

Job *CopyPaths(QWidget *owner, std::vector<std::string> sources, bool renameOnCollision,
               const std::string &targetFolder, std::function<void(bool)> done)
{
    // Nothing starts here, but done still gets its single answer (false), so a caller that waits
    // on done is never left hanging.
    if (sources.empty() || targetFolder.empty()) {
        if (done)
            done(false);
        return nullptr;
    }
    auto *job = new Job(owner);
    auto *progress = new ProgressSession(owner, pmCopying, sources.size(), QString(), true);
    // The progress window is a child of the job, so it goes when the job is deleted.
    progress->setParent(job);
    // Stop ends the copy after the file being written is removed; the files copied so
    // far stay, and the failures are still reported.
    progress->Watch(job, false);
    // The flag is set on the GUI side by a confirmed Stop and read inside the job's work through
    // StopNow. Shared ownership keeps it alive in both lambdas, whichever finishes last.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(progress, &ProgressSession::stopConfirmed, job, [stop] { *stop = true; });
    // The work lambda writes the outcome and the finished handler reads it. Neither holds the
    // other's locals.
    auto outcome = std::make_shared<CopyOutcome>();
    // If owner is destroyed while the copy runs, the guarded pointer reads as null, so the failure
    // message does not get a dangling parent.
    const QPointer<QWidget> messageOwner(owner);
    QObject::connect(job, &Job::finished, job, [job, outcome, messageOwner, targetFolder, done](bool cancelled) {
        // Deletion is queued before the cancelled check, so a cancelled job is freed too. A
        // cancelled job shows no message and does not call done.
        job->deleteLater();
        if (cancelled)
            return;
        if (!outcome->Failures.empty())
            ShowMessageOver(messageOwner, CopyFailureMessage(outcome->Failures, targetFolder, LanguageIndex()), mkError);
        if (done)
            done(outcome->Succeeded());
    });
    job->Start([sources = std::move(sources), renameOnCollision, targetFolder, stop, outcome](JobControl &control) {
        JobProgress counts;
        counts.Total = sources.size();
        CopyObserver observer;
        // StopNow ends the copy for either a confirmed Stop or a cancellation of the job itself.
        // Both captures refer to objects that live for the whole CopyFilesInto call.
        observer.StopNow = [&control, &stop] { return stop->load(std::memory_order_relaxed) || control.Cancelled(); };
        observer.FileDone = [&control, &counts] {
            ++counts.Done;
            control.Progress(counts);
        };
        *outcome = CopyFilesInto(sources, targetFolder, renameOnCollision, observer);
    });
    return job;
}

Job *CopySelectedFiles(QWidget *owner, const std::vector<std::string> &paths, DriveTable &drives,
                       const VolumeSources &sources, std::function<void(bool)> done)
{
    // This works on a copy, so a chooser closed without a folder leaves the remembered folder
    // unchanged. ChooseFolder writes into target only on accept.
    std::string target = CopyTargetFolder;
    // An empty selection returns before the chooser is shown. Excluded attributes are 0 here.
    if (paths.empty() || !ChooseFolder(owner, drives, target, 0, FolderChooserTexts().copyPrompt.text(), sources)) {
        if (done)
            done(false);
        return nullptr;
    }
    CopyTargetFolder = target;
    // The rows' files in list order, whatever folders they are in.
    return CopyPaths(owner, paths, true, CopyTargetFolder, std::move(done));
}

}  // namespace quillet
