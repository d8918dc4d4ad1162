/*
 * Tests the window placement helpers with data-driven rows: aligning a window inside a work area,
 * centring it over an owner frame or else over the work area, pulling a window back inside the
 * work area, and the extra size added for a border width. Every expected point is plain integer
 * arithmetic on the row's rectangle and size. Each row's name gives the case it covers.
 */
#include <QtTest>

#include "core/window/WindowPlacement.h"

using namespace quillet;

// Registers OwnerFrame as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(quillet::OwnerFrame)

namespace {
// A 1920×1040 work area at the origin: a 1080-pixel screen less a 40-pixel panel.
const QRect fullHd(0, 0, 1920, 1040);  // panel at the bottom
}

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void placeInWorkArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QPoint>("expected");
        // (1920 − 400) / 2 = 760 and (1040 − 300) / 2 = 370. In the next row, 1519 / 2 and 739 / 2
        // round down to 759 and 369.
        QTest::newRow("centre") << fullHd << 400 << 300 << int(wpCentre) << int(wpCentre) << QPoint(760, 370);
        QTest::newRow("centre truncates") << fullHd << 401 << 301 << int(wpCentre) << int(wpCentre) << QPoint(759, 369);
        QTest::newRow("left top") << fullHd << 400 << 300 << int(wpLeft) << int(wpTop) << QPoint(0, 0);
        // Right alignment is the area's width less the window's: 1920 − 323 = 1597.
        QTest::newRow("right top (viewer)") << fullHd << 323 << 195 << int(wpRight) << int(wpTop) << QPoint(1597, 0);
        QTest::newRow("right bottom") << fullHd << 400 << 300 << int(wpRight) << int(wpBottom) << QPoint(1520, 740);
        // A window larger than the area is expected at the area's top left whatever the alignment,
        // never at a negative offset.
        QTest::newRow("larger than the area") << fullHd << 2000 << 1100 << int(wpCentre) << int(wpCentre) << QPoint(0, 0);
        QTest::newRow("larger, right bottom") << fullHd << 2000 << 1100 << int(wpRight) << int(wpBottom) << QPoint(0, 0);
        // Panel on the left or at the top: left and top come from the work area, while
        // its width and height still serve as right and bottom.
        QTest::newRow("panel left, left") << QRect(60, 0, 1860, 1080) << 400 << 300 << int(wpLeft) << int(wpTop) << QPoint(60, 0);
        // 1860 − 400 = 1460 and 1080 − 300 = 780, using the area's width and height rather than
        // its right and bottom edges.
        QTest::newRow("panel left, right") << QRect(60, 0, 1860, 1080) << 400 << 300 << int(wpRight) << int(wpBottom) << QPoint(1460, 780);
        QTest::newRow("panel top, top") << QRect(0, 40, 1920, 1040) << 400 << 300 << int(wpCentre) << int(wpTop) << QPoint(760, 40);
        // Centring ignores the top offset: (1040 − 300) / 2 = 370, not 410.
        QTest::newRow("panel top, centre") << QRect(0, 40, 1920, 1040) << 400 << 300 << int(wpCentre) << int(wpCentre) << QPoint(760, 370);
    }

    void placeInWorkArea()
    {
        QFETCH(QRect, area);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(QPoint, expected);
        QCOMPARE(PlaceInWorkArea(area, width, height, WindowPlace(horizontal), WindowPlace(vertical)), expected);
    }

    void centreOverOwner_data()
    {
        QTest::addColumn<OwnerFrame>("owner");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("expected");
        // The rows pair the owner's third value with the window's height and its fourth with the
        // width: x = 100 + (600 − 200) / 2 = 300 and y = 50 + (400 − 100) / 2 = 200.
        QTest::newRow("over the owner") << OwnerFrame{100, 50, 400, 600} << 200 << 100 << QPoint(300, 200);
        QTest::newRow("odd difference truncates") << OwnerFrame{100, 50, 401, 601} << 200 << 100 << QPoint(300, 200);
        QTest::newRow("same size") << OwnerFrame{100, 50, 100, 200} << 200 << 100 << QPoint(100, 50);
        // When the owner is smaller than the window, or has a zero or -1 value, the window is
        // centred in the work area instead: (1920 − 200) / 2 = 860 and (1040 − 100) / 2 = 470.
        QTest::newRow("wider than owner") << OwnerFrame{100, 50, 400, 150} << 200 << 100 << QPoint(860, 470);
        QTest::newRow("taller than owner") << OwnerFrame{100, 50, 90, 600} << 200 << 100 << QPoint(860, 470);
        QTest::newRow("no owner (height 0)") << OwnerFrame{0, 0, 0, 0} << 200 << 100 << QPoint(860, 470);
        QTest::newRow("no owner (all -1)") << OwnerFrame{-1, -1, -1, -1} << 200 << 100 << QPoint(860, 470);
        QTest::newRow("centred left is -1") << OwnerFrame{-1, 50, 400, 200} << 200 << 100 << QPoint(860, 470);
        // The result is not clamped to the work area: −300 + (400 − 200) / 2 = −200 and 900 + (400
        // − 100) / 2 = 1050.
        QTest::newRow("not clipped") << OwnerFrame{-300, 900, 400, 400} << 200 << 100 << QPoint(-200, 1050);
    }

    void centreOverOwner()
    {
        QFETCH(OwnerFrame, owner);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QPoint, expected);
        QCOMPARE(CentreOverOwner(fullHd, owner, width, height), expected);
    }

    void keepInsideWorkArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("inside") << fullHd << QRect(100, 100, 400, 300) << QPoint(100, 100);
        QTest::newRow("one pixel from left and top") << fullHd << QRect(1, 1, 400, 300) << QPoint(1, 1);
        QTest::newRow("over the left edge") << fullHd << QRect(-50, 100, 400, 300) << QPoint(0, 100);
        QTest::newRow("over the top edge") << fullHd << QRect(100, -20, 400, 300) << QPoint(100, 0);
        // The right limit is 1920 − 400 = 1520; a window already at or left of it keeps its place.
        QTest::newRow("over the right edge") << fullHd << QRect(1600, 100, 400, 300) << QPoint(1520, 100);
        QTest::newRow("touching the right margin") << fullHd << QRect(1520, 100, 400, 300) << QPoint(1520, 100);
        QTest::newRow("just inside the right margin") << fullHd << QRect(1519, 100, 400, 300) << QPoint(1519, 100);
        // The bottom limit is 1040 − 300 = 740.
        QTest::newRow("over the bottom edge") << fullHd << QRect(100, 900, 400, 300) << QPoint(100, 740);
        QTest::newRow("over both far edges") << fullHd << QRect(1800, 1000, 400, 300) << QPoint(1520, 740);
        QTest::newRow("wider and taller than the area") << fullHd << QRect(-10, -10, 2000, 1100) << QPoint(0, 0);
        QTest::newRow("panel top: to its edge") << QRect(0, 40, 1920, 1040) << QRect(100, 10, 400, 300) << QPoint(100, 40);
        // The bottom limit again comes from the height alone (1040 − 300 = 740), not from the
        // area's bottom edge at 1080.
        QTest::newRow("panel top: bottom by height") << QRect(0, 40, 1920, 1040) << QRect(100, 800, 400, 300) << QPoint(100, 740);
        QTest::newRow("panel left: to its edge") << QRect(60, 0, 1860, 1080) << QRect(20, 100, 400, 300) << QPoint(60, 100);
    }

    void keepInsideWorkArea()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, window);
        QFETCH(QPoint, expected);
        QCOMPARE(KeepInsideWorkArea(area, window.left(), window.top(), window.width(), window.height()), expected);
    }

    void borderExtra()
    {
        // Widths up to 1 add nothing. The larger rows fit twice the width less one, so 4 gives 6.
        QCOMPARE(BorderExtraForBorderWidth(-1), 0);
        QCOMPARE(BorderExtraForBorderWidth(0), 0);
        QCOMPARE(BorderExtraForBorderWidth(1), 0);
        QCOMPARE(BorderExtraForBorderWidth(2), 2);
        QCOMPARE(BorderExtraForBorderWidth(4), 6);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
