/*
 * Checks the progress window through a ProgressSession held in one global, reached by thin free
 * functions so that the tests read like the program's callers. Each test opens a session, steps
 * its counters for files, folders, found pictures or remaining items, and then checks the counts,
 * the labels, the bar and the gauge of the TfrmProgress window. The labels catch up only on a step
 * made after the repaint interval, so the tests wait once and then step once more before they read
 * them. StopAnswer swaps the global AskStopQuestion hook for a scripted answer. cleanup drops the
 * session and restores English after every test.
 */
#include <QtTest>

#include <QPropertyAnimation>

#include <atomic>
#include <memory>

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "core/jobs/Job.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "tests/support/WidgetPictures.h"
#include "ui/WindowKit.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/progress/ProgressGauge.h"
#include "ui/ShadowLabel.h"
#include "ui/progress/TfrmProgress.h"
#include "tests/support/TestPictures.h"

using namespace quillet;

namespace {

// The session under test; the calls below stand for its methods, as the callers use them.
std::unique_ptr<ProgressSession> session;
void OpenProgress(QWidget *opener, int mode, std::uint64_t count, const QString &text, bool showStop)
{
    // The new session is constructed before the assignment destroys the previous one.
    session = std::make_unique<ProgressSession>(opener, mode, count, text, showStop);
}
// Gives null both when no session exists and when the session has no window, as after
// CloseProgress.
TfrmProgress *ProgressWindow() { return session ? session->Window() : nullptr; }
bool ProgressOpen() { return session && session->IsOpen(); }
void CloseProgress()
{
    if (session)
        session->Close();
}
// These wrappers dereference the session without a check, so they may be called only after
// OpenProgress.
void StepRemaining() { session->StepRemaining(); }
std::uint64_t StepFile() { return session->StepFile(); }
std::uint64_t StepFolder() { return session->StepFolder(); }
std::uint64_t StepFound() { return session->StepFound(); }
std::uint64_t FilesCounted() { return session->FilesCounted(); }
std::uint64_t FoldersCounted() { return session->FoldersCounted(); }
std::uint64_t FoundCounted() { return session->FoundCounted(); }
std::int64_t RemainingCounted() { return session->RemainingCounted(); }
bool StopRequested() { return session->StopRequested(); }

// Lets the repaint interval pass, so that the next step shows the counts.
void WaitForRepaintInterval()
{
    QTest::qWait(40);
}

bool Shown(QWidget *widget)
{
    // Visibility is judged relative to the progress window, so the answer holds even while the
    // window itself is still growing or not yet on screen.
    return widget->isVisibleTo(ProgressWindow());
}

// Answers the Stop question and remembers what was asked.
struct StopAnswer {
    // Changing answer between clicks changes what the next Stop click is told.
    bool answer;
    int asked = 0;
    QString question;
    OwnerFrame frame;
    explicit StopAnswer(bool yes) : answer(yes)
    {
        // The hook is global, so only one StopAnswer may live at a time, and it must be built
        // before the click that asks.
        AskStopQuestion = [this](const OwnerFrame &f, const QString &q) {
            ++asked;
            frame = f;
            question = q;
            return answer;
        };
    }
    // Clearing the hook keeps a later test from reaching this object after it is gone.
    ~StopAnswer() { AskStopQuestion = nullptr; }
};

}  // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    // A fixed English (US) locale makes the counts format with comma separators, as in "250,001".
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        // Dropping the session here means each test starts with no window, even when it failed
        // before closing one.
        session.reset();
        LanguageSwitch::Instance().SetLanguage(English);
    }

    void modes_data();
    void modes();
    void callerTextReplacesTitle();
    void scanCountersStayExact();
    void runningBarWraps();
    void workPageCountsDownWithGauge_data();
    void workPageCountsDownWithGauge();
    void stopQuestion_data();
    void stopQuestion();
    void stopEndsWatchedJobPromptly();
    void secondOpenIsIgnored();
    void closeWithoutWindowIsHarmless();
    void openerDisabledWhileOpen();
    void closingLeavesAnotherProgramActive_data();
    void closingLeavesAnotherProgramActive();
    void onlyF1IsHandled();
    void pictures();
};

void TestProgress::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("page");  // "scan", "work" or "" (title only)

    // Indexed by mode number; page is "scan", "work" or empty when the window shows the title
    // alone.
    const struct {
        const char *english;
        const char *russian;
        const char *page;
    } modes[] = {
        {"Scanning...", "Сканирование...", "scan"},
        {"Loading...", "Загрузка...", "work"},
        {"Processing...", "Обработка...", "work"},
        {"Saving...", "Сохранение...", "work"},
        {"Search...", "Поиск...", "work"},
        {"Copying...", "Копирование...", "work"},
        {"Delete...", "Удалить...", "work"},
        {"Sorting...", "Сортировать...", ""},
        {"Please wait...", "Пожалуйста, подождите...", ""},
        {"", "", ""},
    };
    // Modes 0 to 9, each in both languages; the last has an empty title and no page.
    for (int mode = 0; mode < 10; ++mode) {
        QTest::addRow("mode %d English", mode) << mode << int(English) << QString::fromUtf8(modes[mode].english)
                                               << QString::fromLatin1(modes[mode].page);
        QTest::addRow("mode %d Russian", mode) << mode << int(Russian) << QString::fromUtf8(modes[mode].russian)
                                               << QString::fromLatin1(modes[mode].page);
    }
}

// Each mode's title, counter page and bar; the Stop button only where the information
// area shows, even when it was asked for.
void TestProgress::modes()
{
    QFETCH(int, mode);
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, page);
    LanguageSwitch::Instance().SetLanguage(language);

    // A count of 10 with Stop asked for, so any hidden Stop button comes from the mode and not
    // from the request.
    OpenProgress(nullptr, mode, 10, QString(), true);
    TfrmProgress *window = ProgressWindow();
    QVERIFY(window);
    QCOMPARE(window->TitleText(), title);
    QCOMPARE(Shown(window->pnlInfo), !page.isEmpty());
    QCOMPARE(Shown(window->pnlScan), page == QLatin1String("scan"));
    QCOMPARE(Shown(window->barScan), page == QLatin1String("scan"));
    QCOMPARE(Shown(window->pnlWork), page == QLatin1String("work"));
    QCOMPARE(Shown(window->gauge), page == QLatin1String("work"));
    QCOMPARE(Shown(window->btnStop), !page.isEmpty());
    // QTRY is needed because the window reaches this size only after its growing animation ends.
    QTRY_COMPARE(window->size(), QSize(436 + BorderExtra(), 119 + BorderExtra()));  // once grown
    CloseProgress();

    // Without the Stop request the button stays hidden in every mode.
    OpenProgress(nullptr, mode, 10, QString(), false);
    // OpenProgress replaces the closed session, so this checks a fresh window of the same mode.
    QVERIFY(!Shown(ProgressWindow()->btnStop));
}

void TestProgress::callerTextReplacesTitle()
{
    // A non-empty caller text wins over the mode's own title.
    OpenProgress(nullptr, pmPleaseWait, 0, QStringLiteral("Reading the drive"), false);
    QCOMPARE(ProgressWindow()->TitleText(), QStringLiteral("Reading the drive"));
}

void TestProgress::scanCountersStayExact()
{
    OpenProgress(nullptr, pmScanning, 0, QString(), true);
    std::uint64_t files = 0;
    // Each step returns the new total. Found steps come at i = 0, 7, 14 and so on, which is 35,715
    // of them below 250,000; folder steps come at every hundredth i, 2,500 of them.
    for (int i = 0; i < 250000; ++i) {
        files = StepFile();
        if (i % 7 == 0)
            StepFound();
        if (i % 100 == 0)
            StepFolder();
    }
    QCOMPARE(files, std::uint64_t(250000));
    QCOMPARE(FilesCounted(), std::uint64_t(250000));
    QCOMPARE(FoldersCounted(), std::uint64_t(2500));
    QCOMPARE(FoundCounted(), std::uint64_t(35715));
    // Both calls step again and return the totals after the step, 2,501 and 35,716.
    QCOMPARE(StepFolder(), std::uint64_t(2501));
    QCOMPARE(StepFound(), std::uint64_t(35716));

    // The next step after the repaint interval shows the exact counts.
    WaitForRepaintInterval();
    // This 250,001st file is the step after the wait, so it is the one that brings the labels up
    // to date.
    StepFile();
    TfrmProgress *window = ProgressWindow();
    QCOMPARE(window->lblFiles->text(), QStringLiteral("250,001"));
    QCOMPARE(window->lblFolders->text(), QStringLiteral("2,501"));
    QCOMPARE(window->lblFoundCount->text(), QStringLiteral("35,716"));

    // The counts can still be read after the window closed.
    CloseProgress();
    // The counters belong to the session and outlive its window.
    QCOMPARE(FilesCounted(), std::uint64_t(250001));
    // A new window starts again at zero.
    OpenProgress(nullptr, pmScanning, 0, QString(), false);
    QCOMPARE(FilesCounted(), std::uint64_t(0));
    QCOMPARE(ProgressWindow()->lblFiles->text(), QStringLiteral("0"));
}

// The running bar climbs to 1000, then starts again at 0.
void TestProgress::runningBarWraps()
{
    OpenProgress(nullptr, pmScanning, 0, QString(), false);
    QProgressBar *bar = ProgressWindow()->barScan;
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 1000);
    // Steps quietly up to files minus one, waits, and then takes the last step, so the bar shows
    // exactly that many files. Calls must ask for rising counts, because the helper only steps
    // forward.
    const auto barAfter = [&](int files) {
        while (FilesCounted() < std::uint64_t(files) - 1)
            StepFile();
        WaitForRepaintInterval();
        StepFile();
        return bar->value();
    };
    // The expected values match the file count taken modulo 1001: 1000 stays 1000, 1001 gives 0
    // and 2002 gives 0.
    QCOMPARE(barAfter(999), 999);
    QCOMPARE(barAfter(1000), 1000);
    QCOMPARE(barAfter(1001), 0);
    QCOMPARE(barAfter(1002), 1);
    QCOMPARE(barAfter(2002), 0);
}

void TestProgress::workPageCountsDownWithGauge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("remained");
    QTest::addColumn<int>("percent");
    // Remained is count minus steps; the percent is truncated, so 1 of 3 gives 33 and 999,999 of a
    // million gives 99. A count of 0 gives 0 percent.
    QTest::newRow("none done") << 1234 << 0 << "1,234" << 0;
    QTest::newRow("one done") << 1234 << 1 << "1,233" << 0;
    QTest::newRow("half") << 1234 << 617 << "617" << 50;
    QTest::newRow("a third, truncated") << 3 << 1 << "2" << 33;
    QTest::newRow("all") << 1234 << 1234 << "0" << 100;
    QTest::newRow("no items") << 0 << 0 << "0" << 0;
    QTest::newRow("a million") << 1000000 << 999999 << "1" << 99;
}

void TestProgress::workPageCountsDownWithGauge()
{
    QFETCH(int, count);
    QFETCH(int, steps);
    QFETCH(QString, remained);
    QFETCH(int, percent);
    OpenProgress(nullptr, pmLoading, std::uint64_t(count), QString(), false);
    TfrmProgress *window = ProgressWindow();
    QCOMPARE(window->lblRemainedTitle->text(), QStringLiteral("Remained for processing: "));
    // All steps but the last go before the wait and the last after it, so the labels show the
    // final count; with zero steps the labels keep their opening values.
    for (int i = 0; i < steps - 1; ++i)
        StepRemaining();
    if (steps > 0) {
        WaitForRepaintInterval();
        StepRemaining();
    }
    // RemainingCounted is signed, so count minus steps is compared as a signed number.
    QCOMPARE(RemainingCounted(), std::int64_t(count - steps));
    QCOMPARE(window->lblRemained->text(), remained);
    QCOMPARE(window->gauge->percentDone(), percent);
}

void TestProgress::stopQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes stops") << true;
    QTest::newRow("no goes on") << false;
}

void TestProgress::stopQuestion()
{
    QFETCH(bool, yes);
    StopAnswer answer(yes);
    OpenProgress(nullptr, pmScanning, 0, QString(), true);
    TfrmProgress *window = ProgressWindow();
    for (int i = 0; i < 12345; ++i)
        StepFile();
    // The question is asked within the click, so asked is already 1 on the next line.
    window->btnStop->click();
    QCOMPARE(answer.asked, 1);
    QCOMPARE(answer.question, QStringLiteral("Are you sure you want to abort this process?"));
    // Asked over the progress window, which shows the counts as they were.
    QCOMPARE(QRect(answer.frame.Left, answer.frame.Top, answer.frame.Width, answer.frame.Height),
             window->frameGeometry());
    // No wait came after the 12,345 steps, yet the label reads the exact count when the question
    // is asked.
    QCOMPARE(window->lblFiles->text(), QStringLiteral("12,345"));
    QCOMPARE(StopRequested(), yes);

    // A later No takes an earlier Yes back.
    answer.answer = false;
    window->btnStop->click();
    QVERIFY(!StopRequested());

    // The answer outlives the window; the next window starts without one.
    answer.answer = yes;
    // A Yes given just before the close is still readable through the session after the window has
    // gone.
    window->btnStop->click();
    CloseProgress();
    QCOMPARE(StopRequested(), yes);
    OpenProgress(nullptr, pmScanning, 0, QString(), true);
    QVERIFY(!StopRequested());
}

// The window watches a job: it counts what the job reports while the window's thread
// stays free, and a confirmed Stop ends the job promptly; its end closes the window.
void TestProgress::stopEndsWatchedJobPromptly()
{
    // The scripted Yes confirms the Stop click, which lets the job see the cancellation.
    StopAnswer answer(true);
    QWidget opener;
    opener.resize(600, 400);
    opener.show();
    OpenProgress(&opener, pmScanning, 0, QString(), true);
    Job job;
    // The session takes its counts from the job and closes when the job ends.
    session->Watch(&job);
    QSignalSpy finished(&job, &Job::finished);
    std::atomic<std::uint64_t> counted{0};
    // The worker runs off the test thread until the job is cancelled. counted is atomic because
    // the test reads it from its own thread.
    job.Start([&counted](JobControl &control) {
        JobProgress progress;
        while (!control.Cancelled()) {
            ++progress.Files;
            if (progress.Files % 100 == 0)
                ++progress.Folders;
            counted = progress.Files;
            control.Progress(progress);
        }
    });
    // The counts climb on screen while the work runs.
    QTRY_VERIFY(ProgressWindow()->lblFiles->text() != QStringLiteral("0"));
    // Waits for the grow animation to end, so the click reaches a fully grown window.
    QTRY_VERIFY(!ProgressWindow()->findChild<QPropertyAnimation *>());  // grown
    QVERIFY(!opener.isEnabled());
    QElapsedTimer sinceStop;
    sinceStop.start();
    ProgressWindow()->btnStop->click();
    QCOMPARE(answer.asked, 1);
    // Waits at most five seconds; a true first argument of finished marks the job as cancelled.
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().first().toBool(), true);  // cancelled
    // Only logged, so how long the job took after Stop never fails the test.
    qInfo("job ended %lld ms after Stop", sinceStop.elapsed());
    QVERIFY(!job.Running());
    // No job thread may still be running once finished has been emitted.
    QCOMPARE(Job::ThreadsAlive(), 0);
    QVERIFY(StopRequested());
    // The job's end closed the window and gave the opener back its input.
    QVERIFY(!ProgressOpen());
    QVERIFY(opener.isEnabled());
    QVERIFY(counted > 0);
}

void TestProgress::secondOpenIsIgnored()
{
    QWidget opener;
    opener.resize(600, 400);
    opener.show();
    // These sessions live on the stack and not in the global, so the two can exist at once over
    // one opener.
    ProgressSession first(&opener, pmScanning, 0, QStringLiteral("First"), true);
    for (int i = 0; i < 5; ++i)
        first.StepFile();
    // A second window over the same window opens nothing, and its close touches nothing.
    {
        ProgressSession second(&opener, pmLoading, 99, QStringLiteral("Second"), false);
        QVERIFY(!second.IsOpen());
        // OpenOver finds the window still open over the opener, which is the first one.
        QCOMPARE(ProgressSession::OpenOver(&opener), first.Window());
        QCOMPARE(first.Window()->Mode(), int(pmScanning));
        QCOMPARE(first.Window()->TitleText(), QStringLiteral("First"));
    }
    QVERIFY(first.IsOpen());
    QVERIFY(!opener.isEnabled());
    QCOMPARE(first.FilesCounted(), std::uint64_t(5));
    first.Close();
    QVERIFY(!first.IsOpen());
    QVERIFY(!ProgressSession::OpenOver(&opener));
    QVERIFY(opener.isEnabled());
}

void TestProgress::closeWithoutWindowIsHarmless()
{
    QWidget opener;
    opener.resize(600, 400);
    opener.show();
    OpenProgress(&opener, pmPleaseWait, 100, QString(), true);
    CloseProgress();
    QVERIFY(opener.isEnabled());
    // A second close finds the window gone and touches nothing.
    opener.setEnabled(false);
    CloseProgress();
    CloseProgress();
    QVERIFY(!ProgressOpen());
    QVERIFY(!opener.isEnabled());
}

void TestProgress::openerDisabledWhileOpen()
{
    QWidget opener;
    opener.setGeometry(100, 100, 800, 500);
    opener.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opener));
    // The cursor starts at the default so that the close can be seen to restore it.
    SetScreenCursor(csDefault);

    OpenProgress(&opener, pmLoading, 10, QString(), true);
    QVERIFY(ProgressOpen());
    QVERIFY(!opener.isEnabled());
    TfrmProgress *window = ProgressWindow();
    QVERIFY(window->isVisible());
    QVERIFY(window->isEnabled());
    // The caller's work goes on at once, while the window still grows from its centre.
    QVERIFY(window->findChild<QPropertyAnimation *>());
    QTRY_VERIFY(!window->findChild<QPropertyAnimation *>());
    QVERIFY(window->width() >= 436 && window->height() >= 119);
    // Centred over the opener.
    QCOMPARE(window->geometry().center(), opener.frameGeometry().center());

    SetScreenCursor(csWait);  // what a caller may set meanwhile
    CloseProgress();
    QVERIFY(opener.isEnabled());
    // The close sets the cursor back to the default even though the caller changed it to the wait
    // cursor meanwhile.
    QCOMPARE(ScreenCursor(), int(csDefault));
    QVERIFY(!ProgressWindow());
}

void TestProgress::closingLeavesAnotherProgramActive_data()
{
    QTest::addColumn<bool>("userStayed");
    QTest::newRow("user stayed") << true;
    QTest::newRow("user went to another program") << false;
}

// The opener gets the focus back; it is activated only when the user is in the program.
void TestProgress::closingLeavesAnotherProgramActive()
{
    QFETCH(bool, userStayed);
    QWidget opener;
    opener.setGeometry(100, 100, 800, 500);
    opener.show();
    opener.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&opener));

    OpenProgress(&opener, pmScanning, 100, QString(), true);
    // QTRY allows for activation being asynchronous on the window system.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(ProgressWindow()));
    if (!userStayed)
        QApplication::setActiveWindow(nullptr);  // as when another program took the focus
    CloseProgress();
    // Gives the activation and focus events from the close time to be delivered.
    QTest::qWait(50);
    QVERIFY(opener.isEnabled());
    QCOMPARE(QApplication::activeWindow(), userStayed ? &opener : nullptr);
    // Focus returns to the opener whether or not it is the active window.
    QCOMPARE(opener.focusWidget(), &opener);
}

void TestProgress::onlyF1IsHandled()
{
    int aboutCalls = 0;
    // Counts the calls to AboutHook, and F1 must make exactly one.
    AboutHook = [&] { ++aboutCalls; };
    OpenProgress(nullptr, pmScanning, 0, QString(), true);
    TfrmProgress *window = ProgressWindow();
    // Escape must neither close the window nor hide it.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(ProgressOpen());
    QVERIFY(window->isVisible());
    // F1 is sent to the Stop button, so the key must reach the window's handler from a child
    // widget.
    QTest::keyClick(window->btnStop, Qt::Key_F1);
    QCOMPARE(aboutCalls, 1);
    AboutHook = nullptr;
}

void TestProgress::pictures()
{
    // Saves grabs for two languages and three modes, with each counter near half of 1,234,567, and
    // names every file after its mode number and "en" or "ru".
    for (int language : {int(English), int(Russian)}) {
        LanguageSwitch::Instance().SetLanguage(language);
        for (int mode : {int(pmScanning), int(pmLoading), int(pmPleaseWait)}) {
            OpenProgress(nullptr, mode, 1234567, QString(), true);
            for (int i = 0; i < 617283; ++i) {
                if (mode == pmScanning) {
                    StepFile();
                    if (i % 9 == 0)
                        StepFound();
                    if (i % 1000 == 0)
                        StepFolder();
                } else {
                    StepRemaining();
                }
            }
            WaitForRepaintInterval();
            // StepFile returns a count and StepRemaining returns nothing, so the cast gives both
            // branches of the conditional the same type.
            mode == pmScanning ? void(StepFile()) : StepRemaining();
            const QString name = QStringLiteral("progress-mode%1-%2.png").arg(mode).arg(language == English ? "en" : "ru");
            QVERIFY(test::SaveGrab(*ProgressWindow(), name));
            CloseProgress();
        }
    }
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
