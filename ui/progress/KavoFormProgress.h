#pragma once
// The progress window of long operations: a work page counting remaining items down
// with a gauge, or a scan page counting files, folders and finds with a running bar;
// a Stop button whose request the caller's loop reads. One window at a time.
//
// Every count is exact after every step; the window shows the counts and lets events run
// about 30 times a second, so a step costs little more than the counting itself.

#include <cstdint>
#include <functional>

#include <QColor>
#include <QString>

#include "core/window/WindowPlacement.h"

class QProgressBar;
class QWidget;

namespace quillet {

class TfrmProgress;

// The modes of OpenProgress: they choose the title, the counter page and the bar.
enum ProgressMode : int {
    pmScanning = 0,    // scan page, running bar
    pmLoading = 1,     // work page, gauge (1..6)
    pmProcessing = 2,
    pmSaving = 3,
    pmSearch = 4,
    pmCopying = 5,
    pmDelete = 6,
    pmSorting = 7,     // title only (7..9)
    pmPleaseWait = 8,
    pmNoTitle = 9,
};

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
// Items still to process on the work page (negative once more steps came than items).
std::int64_t RemainingCounted();
// Closes the window and gives the opener back its state; harmless when none is open.
void CloseProgress();
// True once the user confirmed Stop; cleared by OpenProgress.
bool StopRequested();
bool ProgressOpen();

// The open progress window; null while none is open.
TfrmProgress *ProgressWindow();

// Opens the progress window for the life of a scope and closes it at its end, also when
// the work inside throws.
class ProgressScope {
public:
    ProgressScope(QWidget *opener, int mode, std::uint64_t count = 0, const QString &text = {},
                  bool showStop = false)
    {
        OpenProgress(opener, mode, count, text, showStop);
    }
    ~ProgressScope() { CloseProgress(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
};

// Asks whether to stop, centred over frame; true stops. Empty (the default) asks in the
// message window (a yes/no question). Tests put their own answer here.
extern std::function<bool(const OwnerFrame &frame, const QString &question)> AskStopQuestion;

// Gives a progress bar its bar colour and its background colour.
void SetProgressBarColours(QProgressBar *bar, const QColor &barColour, const QColor &backgroundColour);

}  // namespace quillet
