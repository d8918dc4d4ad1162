// What a step of the progress window costs: 1,000,000 StepFile calls against 1,000,000
// calls of a plain counter increment that the compiler may not inline, and against the
// same increment with the same show-and-run-events throttle. Ratios of one run.
#include <cstdint>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "ui/progress/KavoFormProgress.h"
#include "ui/progress/RepaintThrottle.h"

namespace {

// Measures what one step of the progress window costs. ProgressSession's StepFile and
// StepRemaining are each called a million times per run, and the fastest of five runs is kept. The
// same is done for a counter increment the compiler cannot inline, both alone and with the
// throttle's occasional event processing. Each session is destroyed before the next case is timed,
// and the throttle is started only just before its own case.
constexpr int Steps = 1'000'000;
constexpr int Runs = 5;

std::uint64_t plainCounter = 0;

[[gnu::noinline]] std::uint64_t PlainIncrement()
{
    // The empty asm with a memory clobber keeps the compiler from merging or dropping the counter
    // update across calls.
    asm volatile("" ::: "memory");
    return ++plainCounter;
}

quillet::RepaintThrottle throttle;

[[gnu::noinline]] std::uint64_t ThrottledIncrement()
{
    const std::uint64_t value = ++plainCounter;
    if (throttle.Due())
        QCoreApplication::processEvents();
    return value;
}

template <typename Step>
qint64 BestOf(Step step)
{
    // -1 means no run has been timed yet, so the first run always becomes the best.
    qint64 best = -1;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Steps; ++i)
            step();
        const qint64 ns = clock.nsecsElapsed();
        if (best < 0 || ns < best)
            best = ns;
    }
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    // With neither display variable set, Qt falls back to the offscreen platform, so the benchmark
    // runs without a screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget opener;
    opener.resize(800, 500);
    opener.show();

    qint64 stepFile = 0, stepRemaining = 0;
    {
        quillet::ProgressSession scanning(&opener, quillet::pmScanning, 0, QString(), true);
        stepFile = BestOf([&scanning] { scanning.StepFile(); });
    }
    {
        // 1,000,000 × 5 = 5,000,000, the number of StepRemaining calls BestOf makes over all runs.
        quillet::ProgressSession loading(&opener, quillet::pmLoading, std::uint64_t(Steps) * Runs, QString(), true);
        stepRemaining = BestOf([&loading] { loading.StepRemaining(); });
    }

    const qint64 plain = BestOf([] { PlainIncrement(); });
    throttle.Start();
    const qint64 throttled = BestOf([] { ThrottledIncrement(); });

    // For example, a best time of 2,500,000 ns gives 2.50 ns per step.
    const auto perStep = [](qint64 ns) { return double(ns) / Steps; };
    std::printf("1,000,000 steps, best of %d runs (ns per step)\n", Runs);
    std::printf("  plain increment (not inlined)        %7.2f\n", perStep(plain));
    std::printf("  increment + the same throttle        %7.2f\n", perStep(throttled));
    std::printf("  StepFile                             %7.2f\n", perStep(stepFile));
    std::printf("  StepRemaining                        %7.2f\n", perStep(stepRemaining));
    // The ratios divide the raw best times, since the step counts cancel out.
    std::printf("StepFile / plain increment             %7.2f\n", double(stepFile) / plain);
    std::printf("StepFile / throttled increment         %7.2f\n", double(stepFile) / throttled);
    std::printf("StepRemaining / throttled increment    %7.2f\n", double(stepRemaining) / throttled);
    return 0;
}
