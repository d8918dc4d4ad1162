#pragma once
// The progress window of long operations: a work page counting remaining items down
// with a gauge, or a scan page counting files, folders and finds with a running bar;
// a Stop button that asks, then stops the work.

#include <cstdint>
#include <functional>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/window/WindowPlacement.h"
#include "ui/progress/RepaintThrottle.h"
#include "ui/progress/TfrmProgress.h"

class QProgressBar;
class QWidget;

namespace quillet {

class Job;

// The modes of a progress window: they choose the title, the counter page and the bar.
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

// One open progress window and its counts. Opening it disables opener (a window or a
// widget of one) and shows the window growing from its centre; closing it (Close or the
// destructor) gives the opener back. The counts are exact after every step and shown
// about 30 times a second; nothing here lets events run: the work runs elsewhere (a Job
// that the session watches) and the window's thread stays free to draw and react.
//
// At most one progress window stands over a window: a session opened while another is
// open over the same window opens nothing, and its steps and Close do nothing.
class ProgressSession : public QObject {
    Q_OBJECT

public:
    // mode 0..9; text empty gives the mode's own title; count: the work page's items.
    ProgressSession(QWidget *opener, int mode, std::uint64_t count = 0, const QString &text = {},
                    bool showStop = false);
    ~ProgressSession() override;
    ProgressSession(const ProgressSession &) = delete;
    ProgressSession &operator=(const ProgressSession &) = delete;

    // Follows job: its progress becomes the counts (Done for the work page; Files,
    // Folders and Found for the scan page), a confirmed Stop cancels it (unless
    // stopCancels is false: then the caller handles stopConfirmed), and its end closes
    // the window.
    void Watch(Job *job, bool stopCancels = true);

    // Work page: one item done.
    void StepRemaining();
    // Scan page: one more file, folder or find; each returns the count.
    std::uint64_t StepFile();
    std::uint64_t StepFolder();
    std::uint64_t StepFound();
    // Sets the counts at once (a job's progress).
    void SetDone(std::uint64_t done);
    void SetScanCounts(std::uint64_t files, std::uint64_t folders, std::uint64_t found);
    // Changes the work page's number of items (a load that learns its count late).
    void SetCount(std::uint64_t count);

    std::uint64_t FilesCounted() const { return files_; }
    std::uint64_t FoldersCounted() const { return folders_; }
    std::uint64_t FoundCounted() const { return found_; }
    // Items still to process on the work page (negative once more steps came than items).
    std::int64_t RemainingCounted() const { return remaining_; }

    // Closes the window and gives the opener back its state; harmless when closed.
    void Close();
    // True once the user confirmed Stop (a later No takes it back).
    bool StopRequested() const { return stopRequested_; }
    // Whether this session shows a window (false once closed, or when another was open).
    bool IsOpen() const { return window_ != nullptr; }
    TfrmProgress *Window() const { return window_; }

    // The progress window open over widget's window, if any.
    static TfrmProgress *OpenOver(const QWidget *widget);

signals:
    // The user answered Yes to the Stop question.
    void stopConfirmed();
    // The window closed (Close, the destructor or the end of a watched job).
    void closed();

private:
    void OnStopClicked();
    void ShowCounts();
    void ShowCountsWhenDue();

    QPointer<QWidget> opener_;
    QPointer<QWidget> ownerWindow_;
    QPointer<TfrmProgress> window_;
    bool stopRequested_ = false;
    int savedCursor_ = 0;
    std::int64_t remaining_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t files_ = 0;
    std::uint64_t folders_ = 0;
    std::uint64_t found_ = 0;
    int barPosition_ = 0;
    RepaintThrottle throttle_;
};

// Asks whether to stop, centred over frame; true stops. Empty (the default) asks in the
// message window (a yes/no question). Tests put their own answer here.
extern std::function<bool(const OwnerFrame &frame, const QString &question)> AskStopQuestion;

// Gives a progress bar its bar colour and its background colour.
void SetProgressBarColours(QProgressBar *bar, const QColor &barColour, const QColor &backgroundColour);

}  // namespace quillet
