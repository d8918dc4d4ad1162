/*
 * Checks the cursor slots against their pictures. Every slot with pictures gives 32 by 32 bitmap
 * frames that share one hotspot. Animated slots step through their frames on a widget, or as the
 * application's override cursor, until other code sets a cursor or ReleaseCursors is called. Slots
 * without pictures fall back to Qt's standard shapes. Frames are told apart by pixmap cache key,
 * so a changed key means another frame is showing, and the last test draws every frame onto one
 * sheet for viewing.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

#include "platform/cursors/CursorSlots.h"
#include "tests/support/TestPictures.h"
#include "tests/support/WidgetPictures.h"

using namespace quillet;

namespace {

// Cursors showing the same frame give the same key, so comparing keys shows whether an animation
// has moved on.
qint64 PictureKey(const QCursor &cursor) { return cursor.pixmap().cacheKey(); }

// Converting to ARGB32 makes qAlpha meaningful whatever format the pixmap had; a picture with no
// pixel above zero alpha counts as empty.
bool HasVisiblePixels(const QCursor &cursor)
{
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

}  // namespace

class TestCursors : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test: setting csDefault must remove our override cursor entirely, so no
    // test starts under one left by another.
    void cleanup()
    {
        SetScreenCursor(csDefault);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // One row per slot that has pictures, with its hotspot and frame count; slot 4 has no row
    // because it is never registered.
    void everySlot_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QPoint>("hotspot");
        QTest::addColumn<int>("frames");
        QTest::newRow("1 arrow") << int(csArrow3D) << QPoint(1, 1) << 1;
        QTest::newRow("2 hand") << int(csHand3D) << QPoint(11, 2) << 1;
        QTest::newRow("3 wait") << int(csWait) << QPoint(16, 16) << 12;
        QTest::newRow("5 sizer") << int(csSizeHorizontal) << QPoint(16, 16) << 3;
        QTest::newRow("6 move") << int(csMove) << QPoint(16, 16) << 5;
        QTest::newRow("7 image view") << int(csImageView) << QPoint(16, 16) << 1;
        QTest::newRow("8 image move") << int(csImageMove) << QPoint(16, 16) << 1;
    }

    // A slot counts as animated exactly when it has more than one frame, and CursorSlot must hand
    // out the first of those frames.
    void everySlot()
    {
        QFETCH(int, slot);
        QFETCH(QPoint, hotspot);
        QFETCH(int, frames);
        // Our own pictures, not the fallback shapes.
        const QList<QCursor> all = CursorSlotFrames(slot);
        QCOMPARE(all.size(), frames);
        QCOMPARE(IsAnimatedCursorSlot(slot), frames > 1);
        for (const QCursor &cursor : all) {
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
            QCOMPARE(cursor.hotSpot(), hotspot);
            QVERIFY(HasVisiblePixels(cursor));
        }
        QCOMPARE(PictureKey(CursorSlot(slot)), PictureKey(all.first()));
    }

    // Unregistered numbers are not an error: they give the plain arrow, like csDefault, while
    // csHandPoint maps to Qt's pointing hand.
    void slotsWithoutPictures()
    {
        QCOMPARE(CursorSlot(csDefault).shape(), Qt::ArrowCursor);
        QCOMPARE(CursorSlot(4).shape(), Qt::ArrowCursor);  // never registered
        QCOMPARE(CursorSlot(csHandPoint).shape(), Qt::PointingHandCursor);
    }

    // An animated slot starts on its first frame; QTRY_VERIFY spins the event loop until the shown
    // frame changes.
    void widgetAnimationAndHandOver()
    {
        QWidget widget;
        widget.show();
        SetWidgetCursor(&widget, csWait);
        const qint64 first = PictureKey(widget.cursor());
        QCOMPARE(first, PictureKey(CursorSlotFrames(csWait).first()));
        QTRY_VERIFY(PictureKey(widget.cursor()) != first);

        // A cursor given by other code ends the animation on that widget.
        widget.setCursor(Qt::IBeamCursor);
        // Had the animation kept running, 300 ms would be enough for it to overwrite the I-beam
        // with a wait frame.
        QTest::qWait(300);
        QCOMPARE(widget.cursor().shape(), Qt::IBeamCursor);

        QWidget child(&widget);
        SetWidgetCursor(&child, csSizeHorizontal);
        // Going from an animated slot straight to a still one must leave the still slot's hotspot,
        // (1, 1) for csArrow3D, not a sizer frame.
        SetWidgetCursor(&child, csArrow3D);
        QCOMPARE(child.cursor().hotSpot(), QPoint(1, 1));
        SetWidgetCursor(&child, csDefault);  // back to its parent's cursor
        QVERIFY(!child.testAttribute(Qt::WA_SetCursor));
    }

    // The deleted widget must be dropped from the animated set; a new widget at the same address
    // would otherwise have its I-beam replaced by move frames during the wait.
    void destroyedWidgetIsForgotten()
    {
        auto *widget = new QWidget;
        widget->show();
        SetWidgetCursor(widget, csMove);
        delete widget;
        QWidget other;  // may take the same address
        other.show();
        other.setCursor(Qt::IBeamCursor);
        QTest::qWait(300);
        QCOMPARE(other.cursor().shape(), Qt::IBeamCursor);
    }

    void screenCursor()
    {
        SetScreenCursor(csMove);
        QVERIFY(QGuiApplication::overrideCursor());
        const qint64 first = PictureKey(*QGuiApplication::overrideCursor());
        QTRY_VERIFY(PictureKey(*QGuiApplication::overrideCursor()) != first);

        // Push and Pop keep a stack of screen slots: pushing csDefault removes the override, each
        // pop returns to the slot below, and a pop with nothing pushed changes nothing.
        PushScreenCursor(csWait);
        QCOMPARE(ScreenCursor(), int(csWait));
        PushScreenCursor(csDefault);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        PopScreenCursor();
        QCOMPARE(ScreenCursor(), int(csWait));
        PopScreenCursor();
        QCOMPARE(ScreenCursor(), int(csMove));
        QCOMPARE(QGuiApplication::overrideCursor()->hotSpot(), QPoint(16, 16));
        PopScreenCursor();  // nothing pushed: no change
        QCOMPARE(ScreenCursor(), int(csMove));

        // Only one override of ours is ever on the application's stack.
        SetScreenCursor(csImageMove);
        SetScreenCursor(csDefault);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // ReleaseCursors drops the screen override and stops animating widgets, which keep whatever
    // frame they last showed.
    void releaseGivesBackTheScreenCursor()
    {
        QWidget widget;
        widget.show();
        SetWidgetCursor(&widget, csWait);
        SetScreenCursor(csSizeHorizontal);
        ReleaseCursors();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(ScreenCursor(), int(csDefault));
        const qint64 shown = PictureKey(widget.cursor());
        QTest::qWait(300);
        QCOMPARE(PictureKey(widget.cursor()), shown);  // no longer played
        QCOMPARE(CursorSlotFrames(csWait).size(), 12);  // registers again on use
    }

    // Top row on a light ground, bottom row on a dark one, each frame in a 36-pixel cell with a
    // 2-pixel inset; for example 24 frames give a sheet 24 × 36 × 3 = 2592 by 216 pixels.
    void savePicture()
    {
        // Every frame of every slot, on a light and a dark ground, three times enlarged.
        const int slotsShown[] = {csArrow3D, csHand3D, csWait, csSizeHorizontal, csMove, csImageView, csImageMove};
        QList<QCursor> frames;
        for (const int slot : slotsShown)
            frames += CursorSlotFrames(slot);
        constexpr int Cell = 36, Zoom = 3;
        QImage sheet(int(frames.size()) * Cell * Zoom, 2 * Cell * Zoom, QImage::Format_RGB32);
        QPainter painter(&sheet);
        painter.fillRect(0, 0, sheet.width(), Cell * Zoom, QColor(250, 250, 250));
        painter.fillRect(0, Cell * Zoom, sheet.width(), Cell * Zoom, QColor(52, 84, 120));
        painter.scale(Zoom, Zoom);
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < frames.size(); ++i)
                painter.drawPixmap(i * Cell + 2, row * Cell + 2, frames[i].pixmap());
        painter.end();
        QVERIFY(test::SavePicture(sheet, "cursors.png"));
    }
};

QTEST_MAIN(TestCursors)
#include "tst_cursors.moc"
