// Opening, counting and closing the progress window over its opener.
#include "ui/progress/KavoFormProgress.h"

#include "core/jobs/Job.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWindow>

#include "platform/cursors/CursorSlots.h"
#include "ui/WindowKit.h"
#include "ui/messages/KavoMessages.h"
#include "ui/progress/ProgressGauge.h"
#include "ui/progress/ProgressTexts.h"
#include "ui/progress/RepaintThrottle.h"
#include "ui/progress/TfrmProgress.h"

namespace quillet {

std::function<bool(const OwnerFrame &frame, const QString &question)> AskStopQuestion;

namespace {

constexpr int OpeningMilliseconds = 250;
constexpr int BarRange = 1000;
// The window's own property naming the progress window open over it.
constexpr char OpenProgressProperty[] = "quilletOpenProgress";

}  // namespace

TfrmProgress *ProgressSession::OpenOver(const QWidget *widget)
{
    const QWidget *owner = widget ? widget->window() : nullptr;
    if (!owner)
        return nullptr;
    return qobject_cast<TfrmProgress *>(owner->property(OpenProgressProperty).value<QObject *>());
}

ProgressSession::ProgressSession(QWidget *opener, int mode, std::uint64_t count, const QString &text, bool showStop)
    : remaining_(std::int64_t(count))
{
    QWidget *ownerWindow = opener ? opener->window() : nullptr;
    if (OpenOver(ownerWindow))
        return;  // the window already shown is left unchanged
    opener_ = opener;
    ownerWindow_ = ownerWindow;
    savedCursor_ = ScreenCursor();

    auto *window = new TfrmProgress(mode, count, text, showStop);
    window_ = window;
    connect(window, &TfrmProgress::stopClicked, this, &ProgressSession::OnStopClicked);
    if (ownerWindow)
        ownerWindow->setProperty(OpenProgressProperty, QVariant::fromValue<QObject *>(window));

    const QSize size = window->size();
    const QPoint topLeft = CentreOverOwner(WorkAreaOf(ownerWindow), OwnerFrameOf(ownerWindow), size.width(), size.height());
    if (ownerWindow && ownerWindow->windowHandle()) {
        window->winId();
        window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    // The opener waits while the window is open; disabled first, so that nothing can
    // start the same work again meanwhile.
    if (opener)
        opener->setEnabled(false);
    window->ShowGrowingFromCentre(QRect(topLeft, size), OpeningMilliseconds);
    throttle_.Start();
}

ProgressSession::~ProgressSession() { Close(); }

void ProgressSession::Watch(Job *job, bool stopCancels)
{
    if (!job)
        return;
    connect(job, &Job::progressed, this, [this](const JobProgress &progress) {
        if (window_ && window_->Mode() == pmScanning) {
            SetScanCounts(progress.Files, progress.Folders, progress.Found);
        } else {
            if (progress.Total && std::int64_t(progress.Total) != remaining_ + std::int64_t(done_))
                SetCount(progress.Total);
            SetDone(progress.Done);
        }
    });
    if (stopCancels)
        connect(this, &ProgressSession::stopConfirmed, job, &Job::Cancel);
    connect(job, &Job::finished, this, &ProgressSession::Close);
}

void ProgressSession::ShowCounts()
{
    if (!window_)
        return;
    if (window_->Mode() == pmScanning)
        window_->ShowScanCounts(files_, folders_, found_, barPosition_);
    else
        window_->ShowWorkCounts(remaining_, done_);
}

void ProgressSession::ShowCountsWhenDue()
{
    if (window_ && throttle_.Due())
        ShowCounts();
}

void ProgressSession::OnStopClicked()
{
    if (!window_)
        return;
    ShowCounts();
    const QPointer<ProgressSession> alive(this);
    const OwnerFrame frame = OwnerFrameOf(window_);
    const QString question = ProgressTexts().stopQuestion.text();
    const bool stop = AskStopQuestion ? AskStopQuestion(frame, question)
                                      : ShowMessageAt(frame, question, mkQuestion, false);
    // The work may have ended while the question was open.
    if (!alive)
        return;
    // No keeps the work going, even after an earlier Yes.
    stopRequested_ = stop;
    if (stop)
        emit stopConfirmed();
}

void ProgressSession::StepRemaining()
{
    --remaining_;
    ++done_;
    ShowCountsWhenDue();
}

std::uint64_t ProgressSession::StepFile()
{
    ++files_;
    if (++barPosition_ > BarRange)
        barPosition_ = 0;
    ShowCountsWhenDue();
    return files_;
}

// Folders and finds are shown with the next files step.
std::uint64_t ProgressSession::StepFolder() { return ++folders_; }
std::uint64_t ProgressSession::StepFound() { return ++found_; }

void ProgressSession::SetDone(std::uint64_t done)
{
    remaining_ -= std::int64_t(done) - std::int64_t(done_);
    done_ = done;
    ShowCountsWhenDue();
}

void ProgressSession::SetScanCounts(std::uint64_t files, std::uint64_t folders, std::uint64_t found)
{
    barPosition_ = int((std::uint64_t(barPosition_) + (files - files_)) % (BarRange + 1));
    files_ = files;
    folders_ = folders;
    found_ = found;
    ShowCountsWhenDue();
}

void ProgressSession::SetCount(std::uint64_t count)
{
    remaining_ = std::int64_t(count) - std::int64_t(done_);
    if (window_)
        window_->gauge->setMaxValue(count);
    ShowCounts();
}

void ProgressSession::Close()
{
    if (!window_) {
        window_ = nullptr;
        return;
    }
    TfrmProgress *window = window_;
    window_ = nullptr;
    // Whether the user is in this program; the user may have gone to another one while
    // the work ran, and the end of the work must not pull them back.
    const bool programActive = QApplication::activeWindow() != nullptr;
    window->EndDrag();
    window->hide();
    delete window;
    if (ownerWindow_)
        ownerWindow_->setProperty(OpenProgressProperty, QVariant());
    SetScreenCursor(savedCursor_);
    if (QWidget *opener = opener_) {
        opener->setEnabled(true);
        if (programActive)
            opener->activateWindow();
        opener->setFocus();  // where the keys go once the window is active again
    }
    opener_ = nullptr;
    emit closed();
}

void SetProgressBarColours(QProgressBar *bar, const QColor &barColour, const QColor &backgroundColour)
{
    bar->setStyleSheet(QStringLiteral("QProgressBar { background-color: %1; border: none; }"
                                      " QProgressBar::chunk { background-color: %2; }")
                           .arg(backgroundColour.name(), barColour.name()));
}

}  // namespace quillet
