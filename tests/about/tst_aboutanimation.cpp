// The About window's ten animations as window geometries: where each starts, that each
// opening ends exactly at its place, and the horizontal step where its ratio breaks.

#include <QtTest>

#include "core/about/AboutAnimation.h"

using namespace quillet;

namespace {
// Every expected start below is this 400×300 place at (300,200) moved off an edge of the 1000×700
// work area; for example kind 1 starts one height above the top, at y = -300, and kind 3 starts at
// x = 1000, the work area's width.
const QRect finalPlace(300, 200, 400, 300);
const QSize workArea(1000, 700);
// Kind 9 starts at this size and grows from it.
const QSize smallest(136, 30);

// Each test builds its input here, so only the kind and, optionally, the final place vary; the
// work area, the smallest size and the last field stay fixed.
AboutAnimationInput Input(int kind, QRect final = finalPlace)
{
    return AboutAnimationInput{kind, final, workArea, smallest, 0};
}
}  // namespace

class TestAboutAnimation : public QObject {
    Q_OBJECT

private slots:
    // Every row agrees with the kind being the clock second modulo 10: 30 gives 0, 59 gives 9 and
    // 47 gives 7.
    void kindByTheClock_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("kind");
        QTest::newRow("0 unrolls") << 0 << 0;
        QTest::newRow("30 unrolls") << 30 << 0;
        QTest::newRow("9 grows") << 9 << 9;
        QTest::newRow("59 grows") << 59 << 9;
        QTest::newRow("47 slides from the left") << 47 << 7;
    }
    void kindByTheClock()
    {
        QFETCH(int, second);
        QFETCH(int, kind);
        QCOMPARE(AboutAnimationKindForSecond(second), kind);
    }

    void openingStart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("start");
        // Kind 0 starts at its final place but one pixel tall, and the diagonal kinds combine the
        // offsets of the two edges they come from.
        QTest::newRow("0 unrolls in place") << 0 << QRect(300, 200, 400, 1);
        QTest::newRow("1 from above") << 1 << QRect(300, -300, 400, 300);
        QTest::newRow("2 top right") << 2 << QRect(1000, -300, 400, 300);
        QTest::newRow("3 right") << 3 << QRect(1000, 200, 400, 300);
        QTest::newRow("4 bottom right") << 4 << QRect(1000, 700, 400, 300);
        QTest::newRow("5 from below") << 5 << QRect(300, 700, 400, 300);
        QTest::newRow("6 bottom left") << 6 << QRect(-400, 700, 400, 300);
        QTest::newRow("7 left") << 7 << QRect(-400, 200, 400, 300);
        QTest::newRow("8 top left") << 8 << QRect(-400, -300, 400, 300);
        QTest::newRow("9 smallest window") << 9 << QRect(QPoint(300, 200), smallest);
    }
    void openingStart()
    {
        QFETCH(int, kind);
        QFETCH(QRect, start);
        QCOMPARE(AboutOpeningStart(Input(kind)), start);
    }

    // The step is the vertical step (50) scaled by left/top and rounded half to even: 300/200 × 50
    // = 75, 25/100 × 50 = 12.5 gives 12, and 35/100 × 50 = 17.5 gives 18. A top or left of 0 falls
    // back to 50.
    void horizontalStep_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("step");
        QTest::newRow("ratio 1.5") << 300 << 200 << 75;
        QTest::newRow("half rounds to even, down") << 25 << 100 << 12;
        QTest::newRow("half rounds to even, up") << 35 << 100 << 18;
        QTest::newRow("final top 0 has no ratio") << 300 << 0 << 50;
        QTest::newRow("final left 0 would never arrive") << 0 << 200 << 50;
    }
    void horizontalStep()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, step);
        QCOMPARE(AboutHorizontalStep(left, top, AboutVerticalStep), step);
    }

    // Every kind, also with a final top of 0, ends exactly at the final place, and no
    // step before the last passes it.
    void openingEndsAtFinalPlace_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("final");
        // Each kind runs twice; the second place starts at top 0 and is as tall as the work area,
        // which removes the vertical ratio.
        for (int kind = 0; kind < AboutAnimationKinds; ++kind) {
            QTest::addRow("kind %d", kind) << kind << finalPlace;
            QTest::addRow("kind %d, top 0", kind) << kind << QRect(300, 0, 400, 700);
        }
    }
    void openingEndsAtFinalPlace()
    {
        QFETCH(int, kind);
        QFETCH(QRect, final);
        // The start tells which side the window comes from, so the loop can check that no frame
        // overshoots the final place from that side.
        const QRect start = AboutOpeningStart(Input(kind, final));
        const QList<AboutAnimationFrame> frames = AboutOpeningFrames(Input(kind, final));
        QVERIFY(!frames.isEmpty());
        // The bound makes a step sequence that never reaches its place fail instead of hanging.
        QVERIFY(frames.size() < 1000);
        QCOMPARE(frames.last().geometry, final);
        // All frames but the last must stay short of the place, never be larger than it, and pause
        // AboutStepMilliseconds, except kind 0, which has no pause.
        for (const AboutAnimationFrame &frame : frames.first(frames.size() - 1)) {
            const QRect &g = frame.geometry;
            if (start.top() < final.top())
                QVERIFY2(g.top() < final.top(), qPrintable(QString::number(g.top())));
            if (start.top() > final.top())
                QVERIFY(g.top() > final.top());
            QVERIFY(g.width() <= final.width() && g.height() <= final.height());
            QCOMPARE(frame.pauseMs, kind == 0 ? 0 : AboutStepMilliseconds);
        }
    }

    void openingSteps()
    {
        // Down from -300 by 50 while short of 200: -250 ... 150, then the place.
        QList<AboutAnimationFrame> frames = AboutOpeningFrames(Input(1));
        // Nine tops from -250 to 150 in steps of 50, plus the final frame, make 10 frames.
        QCOMPARE(frames.size(), 10);
        QCOMPARE(frames.first().geometry.topLeft(), QPoint(300, -250));
        // From the right by 75 while short of 300: 925 ... 325, then the place.
        frames = AboutOpeningFrames(Input(3));
        // From 925 (1000 − 75) down to 325 in steps of 75 is nine frames, so frames[8] is the last
        // before the place.
        QCOMPARE(frames.size(), 10);
        QCOMPARE(frames[8].geometry.topLeft(), QPoint(325, 200));
        // Kind 9 grows by 7 x 5 (400/300 x 5) at the final place.
        frames = AboutOpeningFrames(Input(9));
        // The first frame is the smallest size plus one step: 136 + 7 = 143 and 30 + 5 = 35.
        QCOMPARE(frames.first().geometry, QRect(300, 200, 143, 35));
        QCOMPARE(frames.size(), 38);
        // Kind 0 passes every height.
        QCOMPARE(AboutOpeningFrames(Input(0)).size(), 299);
    }

    void closing()
    {
        // Folding runs the unroll backwards over the same 299 heights and ends one pixel tall; the
        // third argument is the work area's bottom, which the sliding kinds end at.
        const QList<AboutAnimationFrame> folds = AboutClosingFrames(0, finalPlace, 700);
        QCOMPARE(folds.size(), 299);
        QCOMPARE(folds.last().geometry, QRect(300, 200, 400, 1));

        // Kind 5 slides down by 50: tops 250, 300, …, 700 make 10 frames.
        const QList<AboutAnimationFrame> slides = AboutClosingFrames(5, finalPlace, 700);
        QCOMPARE(slides.size(), 10);
        QCOMPARE(slides.first().geometry.topLeft(), QPoint(300, 250));
        QCOMPARE(slides.last().geometry.top(), 700);
    }
};

// No application object is created, since these are pure geometry functions.
QTEST_APPLESS_MAIN(TestAboutAnimation)
#include "tst_aboutanimation.moc"
