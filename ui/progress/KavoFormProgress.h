#pragma once
// The progress window of long operations: a work page counting remaining items down
// with a gauge, or a scan page counting files, folders and finds with a running bar;
// a Stop button whose request the caller's loop reads. One window at a time.

#include <cstdint>

#include <QString>

class QWidget;

namespace quillet {

// Opens the window over opener (disabled meanwhile) in mode 0..9; text empty gives the
// mode's own title. count is the number of items of the work page. Ignored while a
// progress window is open.
void OpenProgress(QWidget *opener, int mode, std::uint64_t count, const QString &text, bool showStop);
// Work page: one item done; lets pending events run.
void StepRemaining();
// Scan page: one more file (lets pending events run), folder or find; each returns the count.
std::uint64_t StepFile();
std::uint64_t StepFolder();
std::uint64_t StepFound();
std::uint64_t FilesCounted();
std::uint64_t FoldersCounted();
std::uint64_t FoundCounted();
// Closes the window and gives the opener back its state; harmless when none is open.
void CloseProgress();
// True once the user confirmed Stop; cleared by OpenProgress.
bool StopRequested();
bool ProgressOpen();

}  // namespace quillet
