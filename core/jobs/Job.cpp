#include "core/jobs/Job.h"

#include <exception>

#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace quillet {

namespace {

std::atomic<int> threadsAlive{0};

}  // namespace

// What the worker and the owner share; the owner's side lives on as long as either does.
struct JobShared {
    std::atomic<bool> cancelled{false};
    Job *owner = nullptr;  // alive while the thread runs: ~Job waits for the thread
    std::mutex mutex;
    JobProgress progress;
    bool progressPending = false;
    std::vector<std::function<void()>> batches;
    bool batchesPending = false;
    std::exception_ptr failure;
};

bool JobControl::Cancelled() const { return shared_->cancelled.load(std::memory_order_relaxed); }

void JobControl::Progress(const JobProgress &progress)
{
    if (Cancelled())
        return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->progress = progress;
        if (shared_->progressPending)
            return;
        shared_->progressPending = true;
    }
    PostToOwner("ReportProgress");
}

void JobControl::Deliver(std::function<void()> batch)
{
    if (Cancelled())
        return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->batches.push_back(std::move(batch));
        if (shared_->batchesPending)
            return;
        shared_->batchesPending = true;
    }
    PostToOwner("DeliverPending");
}

void JobControl::PostToOwner(const char *method)
{
    // Posted by name: the call carries nothing made on this thread, and what the owner
    // reads afterwards was handed over under the shared mutex.
    QMetaObject::invokeMethod(shared_->owner, method, Qt::QueuedConnection);
}

Job::Job(QObject *parent) : QObject(parent), shared_(std::make_shared<JobShared>())
{
    static const int registered = qRegisterMetaType<JobProgress>();
    Q_UNUSED(registered);
    shared_->owner = this;
}

Job::~Job()
{
    shared_->cancelled = true;
    Join();
}

void Job::Start(Work work)
{
    if (running_ || thread_)
        return;
    running_ = true;
    ++threadsAlive;
    auto shared = shared_;
    thread_.reset(QThread::create([shared, work = std::move(work)] {
        JobControl control(shared);
        std::exception_ptr failure;
        try {
            if (!control.Cancelled())
                work(control);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            // The last thing this thread touches: Join takes the same mutex, so whatever
            // the work wrote is seen whole by the owner's thread after it.
            const std::lock_guard lock(shared->mutex);
            shared->failure = std::move(failure);
        }
        --threadsAlive;
        control.PostToOwner("Finish");
    }));
    thread_->setObjectName(QStringLiteral("Job"));
    thread_->start();
    emit started();
}

void Job::Cancel()
{
    shared_->cancelled = true;
}

void Job::Abandon()
{
    Cancel();
    if (!running_) {
        deleteLater();
        return;
    }
    abandoned_ = true;
}

bool Job::IsCancelled() const { return shared_->cancelled.load(); }

int Job::ThreadsAlive() { return threadsAlive.load(); }

void Job::ReportProgress()
{
    {
        const std::lock_guard lock(shared_->mutex);
        progress_ = shared_->progress;
        shared_->progressPending = false;
    }
    if (!IsCancelled())
        emit progressed(progress_);
}

void Job::DeliverPending()
{
    std::vector<std::function<void()>> batches;
    {
        const std::lock_guard lock(shared_->mutex);
        batches.swap(shared_->batches);
        shared_->batchesPending = false;
    }
    for (auto &batch : batches) {
        // A batch may cancel the job (the owner reacting to what it shows).
        if (IsCancelled())
            return;
        batch();
    }
}

void Job::Finish()
{
    DeliverPending();
    Join();
    running_ = false;
    std::exception_ptr failure;
    {
        const std::lock_guard lock(shared_->mutex);
        failure = std::exchange(shared_->failure, nullptr);
    }
    const bool cancelled = IsCancelled();
    const bool abandoned = abandoned_;
    // The owner may delete the job in its finished slot.
    const QPointer<Job> alive(this);
    emit finished(cancelled);
    if (alive && abandoned)
        deleteLater();
    // A failure of the work goes on to the program's handler, as one of an event handler would.
    if (failure && !cancelled)
        std::rethrow_exception(failure);
}

void Job::Join()
{
    if (thread_) {
        thread_->wait();
        {
            const std::lock_guard lock(shared_->mutex);  // pairs with the thread's last step
        }
        thread_.reset();
    }
}

}  // namespace quillet
