// Placeholder until the progress window lands: counts, shows nothing.
#include "ui/progress/KavoFormProgress.h"

#include <QCoreApplication>

namespace quillet {

namespace {
bool open = false;
std::uint64_t files = 0, folders = 0, found = 0;
}  // namespace

void OpenProgress(QWidget *, int, std::uint64_t, const QString &, bool)
{
    if (open)
        return;
    open = true;
    files = folders = found = 0;
}
void StepRemaining() { QCoreApplication::processEvents(); }
std::uint64_t StepFile()
{
    QCoreApplication::processEvents();
    return ++files;
}
std::uint64_t StepFolder() { return ++folders; }
std::uint64_t StepFound() { return ++found; }
std::uint64_t FilesCounted() { return files; }
std::uint64_t FoldersCounted() { return folders; }
std::uint64_t FoundCounted() { return found; }
void CloseProgress() { open = false; }
bool StopRequested() { return false; }
bool ProgressOpen() { return open; }

}  // namespace quillet
