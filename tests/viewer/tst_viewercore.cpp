/*
 * Tests the viewer's helpers without any window: the drag limit of a picture in its field and how
 * each drag step is clamped to it, the status line texts, the decoder chosen from a file
 * extension, the action taken for a path, whole-file reading, and the file URL built from a path
 * of raw bytes.
 */
#include <QtTest>

#include "core/viewer/PictureFile.h"
#include "core/viewer/ViewerLayout.h"
#include "core/viewer/ViewerTexts.h"
#include "platform/shell/ShellOpen.h"
#include "tests/support/TestFiles.h"

using namespace quillet;

class TestViewerCore : public QObject {
    Q_OBJECT

private slots:
    // The limit is the field size minus the picture size on each side where the picture is
    // strictly larger, and 0 on a side that fits; e.g. 900 x 700 gives (300-900, 200-700) = (-600,
    // -500), and 80 x 201 overhangs only by 1 in height, so (0, -1).
    void dragLimit_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("canDrag");
        QTest::addColumn<QPoint>("limit");
        QTest::addColumn<bool>("resetsOrigin");
        // The field is 300 x 200.
        QTest::newRow("smaller") << QSize(100, 50) << false << QPoint() << true;
        // A picture exactly the field's size fits, so dragging needs a side strictly larger.
        QTest::newRow("exactly the field") << QSize(300, 200) << false << QPoint() << true;
        QTest::newRow("as wide, lower") << QSize(300, 120) << false << QPoint() << true;
        // Only this row, larger both ways, keeps its origin on layout; a picture larger one way
        // only goes back to it.
        QTest::newRow("larger both ways") << QSize(900, 700) << true << QPoint(-600, -500) << false;
        QTest::newRow("wider only") << QSize(900, 120) << true << QPoint(-600, 0) << true;
        QTest::newRow("taller only") << QSize(80, 201) << true << QPoint(0, -1) << true;
    }

    void dragLimit()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, canDrag);
        QFETCH(QPoint, limit);
        QFETCH(bool, resetsOrigin);
        const QSize field(300, 200);
        const std::optional<QPoint> found = DragLimit(picture, field);
        QCOMPARE(found.has_value(), canDrag);
        // Fitting must hold exactly when no limit is found.
        QCOMPARE(PictureFitsField(picture, field), !canDrag);
        if (found)
            QCOMPARE(*found, limit);
        QCOMPARE(LayoutResetsOrigin(picture, field), resetsOrigin);
    }

    void dragStep_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<QPoint>("taken");
        // The limit is (-600, -500).
        QTest::newRow("inside") << QPoint(-10, -20) << QPoint(-30, 15) << QPoint(-30, 15);
        // From (-10, -20) a step of (50, 50) would reach (40, 30), past the origin; only (10, 20)
        // is taken, stopping at 0.
        QTest::newRow("past the left and top edges") << QPoint(-10, -20) << QPoint(50, 50) << QPoint(10, 20);
        // (-590, -450) + (-50, -80) = (-640, -530) passes the limit (-600, -500), so the step is
        // cut to (-10, -50).
        QTest::newRow("past the limit") << QPoint(-590, -450) << QPoint(-50, -80) << QPoint(-10, -50);
        QTest::newRow("at the origin, pulled right") << QPoint(0, 0) << QPoint(5, 5) << QPoint(0, 0);
    }

    void dragStep()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, step);
        QFETCH(QPoint, taken);
        QCOMPARE(ClampDragStep(position, step, QPoint(-600, -500)), taken);
    }

    void statusTexts()
    {
        QCOMPARE(ViewerSizeText(ImageSize{}), QStringLiteral("0x0"));
        QCOMPARE(ViewerSizeText(ImageSize{70000, 480}), QStringLiteral("70000x480"));
        QCOMPARE(ViewerSizeHint(0), QStringLiteral(" Image:  Width  x  Height |"));
        QCOMPARE(ViewerSizeHint(1), QStringLiteral(" Изображение:  Ширина  x  Высота |"));
        // The hint is empty when the path is shown whole, and holds the full path framed as ' path
        // |' when the shown text is shortened.
        QCOMPARE(ViewerPathHint(QStringLiteral("/a/b.png"), QStringLiteral("/a/b.png")), QString());
        QCOMPARE(ViewerPathHint(QStringLiteral("/a/b/c.png"), QStringLiteral("/.../c.png")),
                 QStringLiteral(" /a/b/c.png |"));
    }

    // The decoder goes by the extension: a cursor file has none, whatever it holds.
    void decoderByExtension()
    {
        QCOMPARE(ViewerDecoderFormat(KindOfName("a.JPEG")), QByteArray("jpeg"));
        QCOMPARE(ViewerDecoderFormat(KindOfName("a.jpg")), QByteArray("jpeg"));
        QCOMPARE(ViewerDecoderFormat(KindOfName("a.Ico")), QByteArray("ico"));
        QVERIFY(ViewerDecoderFormat(KindOfName("a.cur")).isEmpty());
        QVERIFY(ViewerDecoderFormat(KindOfName("a.txt")).isEmpty());
    }

    void viewingAction()
    {
        test::Scratch scratch;
        const std::string file = scratch.Write("odd \xff name.png", test::PngBytes(4, 4));
        // An empty path does nothing, a missing file and a folder both count as missing, and a
        // name with a byte that is not UTF-8 still opens.
        QCOMPARE(ViewingActionFor(""), ViewingAction::Nothing);
        QCOMPARE(ViewingActionFor(file), ViewingAction::Open);
        QCOMPARE(ViewingActionFor(scratch.Path("gone.png")), ViewingAction::ReportMissing);
        QCOMPARE(ViewingActionFor(scratch.MakeFolder("folder.png")), ViewingAction::ReportMissing);
        QCOMPARE(ReadWholeFile(file), std::optional<QByteArray>(test::PngBytes(4, 4)));
        QVERIFY(!ReadWholeFile(scratch.Path("gone.png")));
        QVERIFY(!ReadWholeFile(scratch.Path()));
    }

    // The URL handed to the desktop keeps every byte of the name.
    void fileUrlKeepsBytes()
    {
        // The space, the bytes 0xFF and 0xFE, # and % are each percent-encoded byte for byte
        // rather than read as text.
        const QUrl url = FileUrlOfPath("/tmp/odd \xff\xfe #%name.png");
        QCOMPARE(url.scheme(), QStringLiteral("file"));
        QCOMPARE(url.toEncoded(), QByteArray("file:///tmp/odd%20%FF%FE%20%23%25name.png"));
        // A plain ASCII path gives the same URL as QUrl::fromLocalFile.
        QCOMPARE(FileUrlOfPath("/tmp/plain.png"), QUrl::fromLocalFile(QStringLiteral("/tmp/plain.png")));
    }
};

QTEST_GUILESS_MAIN(TestViewerCore)
#include "tst_viewercore.moc"
