#pragma once
// Work that runs on a worker thread while the window's thread only draws and reacts: the
// list load, the tree's folders, the scans, the copy, the viewer's decoding.
//
// The work gets a JobControl: it asks Cancelled() between its steps, reports its counts
// with Progress() and hands results over with Deliver(). Everything reaches the thread
// that owns the Job by queued calls, in the order it was given: the progressed signal
// (latest counts only, at most one call pending however fast the work counts), the
// delivered batches (each a function run on the owner's thread) and finally finished.
// Once Cancel() returns, no batch and no progress of that run reaches the owner any more.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QObject>

class QThread;

namespace quillet {

// The counts a job reports; each kind of work fills what it has.
struct JobProgress {
    std::uint64_t Done = 0;     // items done (rows loaded, files copied, ...)
    std::uint64_t Total = 0;    // items to do, when known
    std::uint64_t Files = 0;    // a scan: files met
    std::uint64_t Folders = 0;  // a scan: folders entered
    std::uint64_t Found = 0;    // a scan: files that count
};

class Job;

// The work's side of a job; used on the worker thread only.
class JobControl {
public:
    bool Cancelled() const;
    // The latest counts; the owner sees them soon, never more than one call behind.
    void Progress(const JobProgress &progress);
    // Runs batch on the owner's thread, after every batch delivered before it, unless
    // the job is cancelled first.
    void Deliver(std::function<void()> batch);

private:
    friend class Job;
    void PostToOwner(const char *method);
    explicit JobControl(std::shared_ptr<struct JobShared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<struct JobShared> shared_;
};

class Job : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(JobControl &)>;

    explicit Job(QObject *parent = nullptr);
    // Cancels the work and waits for its thread: nothing outlives the owner.
    ~Job() override;
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // Runs work on a thread of its own. One run per job; a job that runs is left alone.
    void Start(Work work);
    // Asks the work to end; from now on nothing of it reaches the owner but finished.
    void Cancel();
    // Cancels and lets the job delete itself once its thread has ended, without waiting.
    void Abandon();

    bool Running() const { return running_; }
    bool IsCancelled() const;
    const JobProgress &LastProgress() const { return progress_; }

    // Jobs whose threads have not ended yet, in the whole program (for tests and exit).
    static int ThreadsAlive();

signals:
    void started();
    void progressed(const quillet::JobProgress &progress);
    // After the last batch; cancelled tells whether Cancel() came first.
    void finished(bool cancelled);

private:
    friend class JobControl;
    // Called on the owner's thread by queued calls from the work's thread.
    Q_INVOKABLE void ReportProgress();
    Q_INVOKABLE void DeliverPending();
    Q_INVOKABLE void Finish();
    void Join();

    std::shared_ptr<JobShared> shared_;
    std::unique_ptr<QThread> thread_;  // a QThread: helpers such as QProcess need its event dispatcher
    JobProgress progress_;
    bool running_ = false;
    bool abandoned_ = false;
};

}  // namespace quillet

Q_DECLARE_METATYPE(quillet::JobProgress)
