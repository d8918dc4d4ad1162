#include <QtTest>

#include <atomic>
#include <vector>

#include "core/ImageListLoad.h"
#include "core/jobs/Job.h"
#include "tests/support/TestFiles.h"

using namespace quillet;
using namespace quillet::test;

class TestJob : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCOMPARE(Job::ThreadsAlive(), 0); }

    // Batches come on the owner's thread in the order given, all before finished; the
    // progress signal carries the latest counts.
    void batchesArriveInOrderBeforeFinished()
    {
        Job job;
        std::vector<int> seen;
        bool finishedAfterBatches = false;
        const QThread *owner = QThread::currentThread();
        bool allOnOwner = true;
        connect(&job, &Job::finished, this, [&](bool cancelled) {
            QVERIFY(!cancelled);
            finishedAfterBatches = seen.size() == 10000;
        });
        JobProgress last;
        connect(&job, &Job::progressed, this, [&](const JobProgress &progress) { last = progress; });
        QSignalSpy finished(&job, &Job::finished);
        job.Start([&](JobControl &control) {
            for (int i = 0; i < 10000; ++i) {
                control.Deliver([&seen, &allOnOwner, owner, i] {
                    allOnOwner = allOnOwner && QThread::currentThread() == owner;
                    seen.push_back(i);
                });
                control.Progress({std::uint64_t(i + 1), 10000, 0, 0, 0});
            }
        });
        QVERIFY(job.Running());
        QVERIFY(finished.wait(10000));
        QVERIFY(finishedAfterBatches);
        QVERIFY(allOnOwner);
        for (int i = 0; i < 10000; ++i)
            QCOMPARE(seen[std::size_t(i)], i);
        QCOMPARE(last.Done, std::uint64_t(10000));
        QCOMPARE(job.LastProgress().Done, std::uint64_t(10000));
        QVERIFY(!job.Running());
    }

    // After Cancel nothing of the work reaches the owner but finished(true), even the
    // batches it had handed over already.
    void cancelDropsEverythingPending()
    {
        Job job;
        std::atomic<bool> handedOver{false};
        int batchesRun = 0;
        QSignalSpy finished(&job, &Job::finished);
        QSignalSpy progressed(&job, &Job::progressed);
        job.Start([&](JobControl &control) {
            control.Deliver([&batchesRun] { ++batchesRun; });
            control.Progress({1, 0, 0, 0, 0});
            handedOver = true;
            while (!control.Cancelled())
                QThread::usleep(100);
            control.Deliver([&batchesRun] { ++batchesRun; });  // after the cancel
        });
        // No event runs before the cancel: the batch and the counts are still queued.
        while (!handedOver)
            QThread::msleep(1);
        job.Cancel();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(batchesRun, 0);
        QCOMPARE(progressed.count(), 0);
    }

    // A job destroyed while it runs cancels and waits: no thread outlives its owner.
    void destroyingWaitsForTheThread()
    {
        std::atomic<bool> ended{false};
        std::atomic<bool> running{false};
        {
            Job job;
            job.Start([&](JobControl &control) {
                running = true;
                while (!control.Cancelled())
                    QThread::usleep(100);
                ended = true;
            });
            QTRY_VERIFY(running);
        }
        QVERIFY(ended);
        QCOMPARE(Job::ThreadsAlive(), 0);
    }

    // An abandoned job deletes itself once its thread ended, without anyone waiting.
    void abandonedJobDeletesItself()
    {
        QPointer<Job> job = new Job;
        job->Start([](JobControl &control) {
            while (!control.Cancelled())
                QThread::usleep(100);
        });
        job->Abandon();
        QTRY_VERIFY(!job);
    }

    // The list load in batches: the first batch gives the count before any row, the rows
    // come in listing order with the totals so far, and the last one says it is complete.
    void loadInBatchesGivesEveryRow()
    {
        Scratch dir;
        const int files = 300;
        for (int i = 0; i < files; ++i)
            dir.Write("p" + std::to_string(i) + ".png", PngBytes(std::uint32_t(i + 1), 7));
        dir.Write("notes.txt", "text");
        std::vector<ImageRowBatch> batches;
        Job job;
        QSignalSpy finished(&job, &Job::finished);
        const std::string folder = dir.Path();
        job.Start([&batches, folder](JobControl &control) {
            LoadImageListInBatches(control, folder, 0, KindSet(), [&batches](ImageRowBatch &batch) {
                batches.push_back(std::move(batch));
            });
        });
        QVERIFY(finished.wait(10000));
        QVERIFY(batches.size() >= 2);
        QVERIFY(batches.front().First);
        QCOMPARE(batches.front().Listed, std::size_t(files));
        QVERIFY(batches.front().Rows.empty());
        QVERIFY(batches.back().Last);
        QVERIFY(batches.back().Complete);
        std::vector<ImageRow> rows;
        for (ImageRowBatch &batch : batches)
            for (ImageRow &row : batch.Rows)
                rows.push_back(std::move(row));
        // The same rows, in the same order, as the load in one piece.
        std::vector<ImageRow> whole;
        ImageListTotals totals;
        QVERIFY(LoadImageRows(folder, 0, whole, totals));
        QCOMPARE(rows.size(), whole.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].Name, whole[i].Name);
            QCOMPARE(rows[i].Size.Width, whole[i].Size.Width);
        }
        QCOMPARE(batches.back().Totals.FilesSeen, std::uint64_t(files + 1));
        QCOMPARE(batches.back().Totals.GroupCounts[igPng], std::uint64_t(files));
    }

    // Cancelled in the middle, the load ends promptly and hands nothing more over.
    void cancelledLoadEndsPromptly()
    {
        Scratch dir;
        for (int i = 0; i < 3000; ++i)
            dir.Write("p" + std::to_string(i) + ".png", PngBytes(5, 5));
        std::size_t rowsSeen = 0;
        bool lastSeen = false;
        Job job;
        QSignalSpy finished(&job, &Job::finished);
        const std::string folder = dir.Path();
        job.Start([&, folder](JobControl &control) {
            LoadImageListInBatches(control, folder, 0, KindSet(), [&](ImageRowBatch &batch) {
                rowsSeen += batch.Rows.size();
                lastSeen = lastSeen || batch.Last;
                if (batch.First)
                    job.Cancel();  // as the window does when another folder is chosen
            });
        });
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!lastSeen);
        QCOMPARE(rowsSeen, std::size_t(0));
    }
};

QTEST_MAIN(TestJob)
#include "tst_job.moc"
