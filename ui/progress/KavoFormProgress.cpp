// The progress window's module-wide state and the calls that open, step and close it.
#include "ui/progress/KavoFormProgress.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWindow>

#include "platform/cursors/CursorSlots.h"
#include "ui/WindowKit.h"
#include "ui/messages/KavoMessages.h"
#include "ui/progress/ProgressTexts.h"
#include "ui/progress/RepaintThrottle.h"
#include "ui/progress/TfrmProgress.h"

namespace quillet {

std::function<bool(const OwnerFrame &frame, const QString &question)> AskStopQuestion;

namespace {

constexpr int OpeningMilliseconds = 250;
constexpr int BarRange = 1000;

struct ProgressState {
    bool open = false;
    bool stopRequested = false;
    QPointer<QWidget> opener;
    int savedCursor = csDefault;
    TfrmProgress *window = nullptr;
    // Work page.
    std::int64_t remaining = 0;
    std::uint64_t done = 0;
    // Scan page.
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t found = 0;
    int barPosition = 0;
    RepaintThrottle throttle;
};

ProgressState state;

// Puts the exact counts into the window's labels and bars.
void ShowCounts()
{
    if (!state.window)
        return;
    if (state.window->Mode() == pmScanning)
        state.window->ShowScanCounts(state.files, state.folders, state.found, state.barPosition);
    else
        state.window->ShowWorkCounts(state.remaining, state.done);
}

void OnStopClicked()
{
    if (!state.window)
        return;
    ShowCounts();
    const OwnerFrame frame = OwnerFrameOf(state.window);
    const QString question = ProgressTexts().stopQuestion.text();
    const bool stop = AskStopQuestion ? AskStopQuestion(frame, question)
                                      : ShowMessageAt(frame, question, mkQuestion, false);
    // No keeps the work going, even after an earlier Yes.
    state.stopRequested = stop;
}

}  // namespace

void OpenProgress(QWidget *opener, int mode, std::uint64_t count, const QString &text, bool showStop)
{
    if (state.open)
        return;
    state.open = true;
    state.stopRequested = false;
    state.savedCursor = ScreenCursor();
    state.opener = opener;
    state.remaining = std::int64_t(count);
    state.done = 0;
    state.files = state.folders = state.found = 0;
    state.barPosition = 0;

    auto *window = new TfrmProgress(mode, count, text, showStop);
    state.window = window;
    QObject::connect(window, &TfrmProgress::stopClicked, window, &OnStopClicked);

    QWidget *ownerWindow = opener ? opener->window() : nullptr;
    const QSize size = window->size();
    const QPoint topLeft = CentreOverOwner(WorkAreaOf(ownerWindow), OwnerFrameOf(ownerWindow), size.width(), size.height());
    if (ownerWindow && ownerWindow->windowHandle()) {
        window->winId();
        window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    // The opener waits while the window is open; disabled first, so that nothing the
    // opening animation lets run can start the same work again.
    if (opener)
        opener->setEnabled(false);
    window->ShowGrowingFromCentre(QRect(topLeft, size), OpeningMilliseconds);
    state.throttle.Start();
    QCoreApplication::processEvents();
}

void StepRemaining()
{
    --state.remaining;
    ++state.done;
    if (state.throttle.Due()) {
        ShowCounts();
        QCoreApplication::processEvents();
    }
}

std::uint64_t StepFile()
{
    const std::uint64_t files = ++state.files;
    if (++state.barPosition > BarRange)
        state.barPosition = 0;
    if (state.throttle.Due()) {
        ShowCounts();
        QCoreApplication::processEvents();
    }
    return files;
}

// Folders and finds are shown with the next files step: they let no events run.
std::uint64_t StepFolder() { return ++state.folders; }
std::uint64_t StepFound() { return ++state.found; }

std::uint64_t FilesCounted() { return state.files; }
std::uint64_t FoldersCounted() { return state.folders; }
std::uint64_t FoundCounted() { return state.found; }
std::int64_t RemainingCounted() { return state.remaining; }

void CloseProgress()
{
    if (!state.open)
        return;
    TfrmProgress *window = state.window;
    state.window = nullptr;
    // Whether the user is in this program; the user may have gone to another one while
    // the work ran, and the end of the work must not pull them back.
    const bool programActive = QApplication::activeWindow() != nullptr;
    if (window) {
        window->EndDrag();
        window->hide();
        delete window;
    }
    SetScreenCursor(state.savedCursor);
    if (QWidget *opener = state.opener) {
        opener->setEnabled(true);
        if (programActive)
            opener->activateWindow();
        opener->setFocus();  // where the keys go once the window is active again
    }
    state.opener = nullptr;
    state.open = false;
}

bool StopRequested() { return state.stopRequested; }
bool ProgressOpen() { return state.open; }
TfrmProgress *ProgressWindow() { return state.window; }

void SetProgressBarColours(QProgressBar *bar, const QColor &barColour, const QColor &backgroundColour)
{
    bar->setStyleSheet(QStringLiteral("QProgressBar { background-color: %1; border: none; }"
                                      " QProgressBar::chunk { background-color: %2; }")
                           .arg(backgroundColour.name(), barColour.name()));
}

}  // namespace quillet
