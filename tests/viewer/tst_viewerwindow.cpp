/*
 * Drives the real viewer window with files written to a scratch folder: decoding runs on jobs and
 * only the last picture asked for is shown, the file kinds it draws or refuses, dragging a picture
 * larger than its field with cursor changes and clamping, the status line and its tooltip, a
 * window that Escape hides but close cannot, texts that follow the language, and the
 * QuickViewToggle that ties two buttons, the list's selection and the viewer together. Many tests
 * call Show, which waits for the decoding job when one is running.
 */
#include <QtTest>

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "tests/metafile/MetafileSamples.h"
#include "tests/support/TestFiles.h"
#include "tests/viewer/ViewerFixture.h"
#include "tests/support/WidgetPictures.h"
#include "ui/GradientCaption.h"
#include "ui/Hints.h"
#include "windows/viewer/QuickViewToggle.h"
#include "core/jobs/Job.h"
#include "windows/viewer/TfrmKavoViewImg.h"
#include "tests/support/TestPictures.h"

using namespace quillet;

using test::DragPicture;
using test::PictureBytes;
using test::SendMouse;
using test::Show;
using test::WaitShown;

class TestViewerWindow : public QObject {
    Q_OBJECT

private slots:
    // The language is a shared singleton and texts() switches it to Russian, so each test is put
    // back to English.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    // Pictures asked for one after the other (Down held in the list): each decodes on
    // its own job and only the last one asked for is ever shown.
    void laterPictureReplacesOneStillDecoding()
    {
        test::Scratch scratch;
        // The first picture is large so that its job is still running when the second is asked
        // for.
        const std::string first = scratch.Write("first.png", PictureBytes(2000, 1500));
        const std::string second = scratch.Write("second.png", PictureBytes(40, 30));
        TfrmKavoViewImg viewer;
        QSignalSpy shown(&viewer, &TfrmKavoViewImg::pictureShown);
        viewer.ShowPicture(first);
        viewer.ShowPicture(second);
        // The current file changes at once, before any decoding finishes.
        QCOMPARE(viewer.CurrentFile(), second);
        QVERIFY(shown.wait(20000));
        QCOMPARE(viewer.lblSize->text(), QStringLiteral("40x30"));
        QCOMPARE(viewer.Image->size(), QSize(40, 30));
        // Waiting until no job thread is alive lets any late result of the first job arrive; the
        // count staying at 1 shows it was dropped.
        QTRY_COMPARE(Job::ThreadsAlive(), 0);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(viewer.lblSize->text(), QStringLiteral("40x30"));
    }

    void showPicture_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QString>("sizeText");
        QTest::newRow("empty name") << QByteArray() << QByteArray() << false << "0x0";
        QTest::newRow("PNG") << QByteArray("small.png") << PictureBytes(40, 30) << true << "40x30";
        QTest::newRow("JPEG") << QByteArray("small.jpeg") << PictureBytes(33, 21, "JPEG") << true << "33x21";
        QTest::newRow("BMP, upper case") << QByteArray("small.BMP") << PictureBytes(12, 7, "BMP") << true << "12x7";
        QTest::newRow("name not UTF-8") << QByteArray("bild \xff\xfe.png") << PictureBytes(25, 15) << true
                                        << "25x15";
        // Empty content writes no file, so this path names nothing.
        QTest::newRow("missing file") << QByteArray("gone.png") << QByteArray() << false << "0x0";
        // Only the first 60 bytes of a PNG, which cannot be decoded.
        QTest::newRow("undecodable") << QByteArray("damaged.png") << PictureBytes(40, 30).left(60) << false
                                     << "0x0";
        // The decoder goes by the extension, so PNG bytes under .gif are refused.
        QTest::newRow("PNG named .gif") << QByteArray("wrong.gif") << PictureBytes(40, 30) << false << "0x0";
        // As in the core test, .cur gets no decoder, so even valid icon bytes are not drawn.
        QTest::newRow("cursor file") << QByteArray("arrow.cur") << test::IcoBytes(32, 32) << false << "0x0";
        QTest::newRow("EMF") << QByteArray("drawing.emf") << test::SampleEmf() << true << "192x144";
        QTest::newRow("WMF, upper case") << QByteArray("drawing.WMF") << test::SampleWmf() << true << "192x144";
        QTest::newRow("WMF without records") << QByteArray("blank.wmf") << test::WmfBytes(0, 0, 1440, 720, 1440)
                                             << true << "96x48";
        // A cut EMF is not drawn at all.
        QTest::newRow("metafile refused") << QByteArray("damaged.emf") << test::SampleEmf().left(200) << false
                                          << "0x0";
    }

    void showPicture()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, drawn);
        QFETCH(QString, sizeText);
        test::Scratch scratch;
        std::string path;
        if (!name.isEmpty())
            path = content.isEmpty() ? scratch.Path(name.toStdString()) : scratch.Write(name.toStdString(), content);

        TfrmKavoViewImg viewer;
        // A new viewer starts hidden; showing a picture makes it visible.
        QVERIFY(!viewer.isVisible());
        // What was shown before must go.
        Show(viewer, scratch.Write("before.png", PictureBytes(50, 50)));
        Show(viewer, path);
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.CurrentFile(), path);
        QCOMPARE(viewer.lblSize->text(), sizeText);
        QCOMPARE(!viewer.Image->pixmap().isNull(), drawn);
        // A drawn picture sets the image widget to its own size, which the size label reports; one
        // not drawn leaves the widget at 0 x 0.
        if (drawn)
            QCOMPARE(viewer.lblSize->text(), QStringLiteral("%1x%2").arg(viewer.Image->width()).arg(viewer.Image->height()));
        else
            QCOMPARE(viewer.Image->size(), QSize(0, 0));
        // Every show, even after the 50 x 50 picture, puts the image back at the origin.
        QCOMPARE(viewer.Image->pos(), QPoint(0, 0));
        // With no path the path label and its tooltip are cleared.
        if (path.empty()) {
            QCOMPARE(viewer.lblPath->text(), QString());
            QCOMPARE(viewer.lblPath->toolTip(), QString());
        }
    }

    // The newer kinds, written by their own encoders (ImageMagick, cjxl) from one PNG,
    // are drawn by the helper at the size ImageMagick reads from the same file.
    void showsTheNewerKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("WebP") << "picture.webp";
        QTest::newRow("AVIF") << "picture.avif";
        QTest::newRow("HEIC") << "picture.heic";
        QTest::newRow("JPEG XL") << "picture.jxl";
        QTest::newRow("TIFF") << "picture.tif";
        QTest::newRow("TIFF, long extension") << "picture.TIFF";
        QTest::newRow("SVG") << "picture.svg";
    }
    void showsTheNewerKinds()
    {
        QFETCH(QString, name);
        const QString convert = QStandardPaths::findExecutable("convert");
        const QString cjxl = QStandardPaths::findExecutable("cjxl");
        const QString identifyProgram = QStandardPaths::findExecutable("identify");
        // Without these tools the files cannot be written, so the test is skipped rather than
        // failed.
        if (convert.isEmpty() || cjxl.isEmpty() || identifyProgram.isEmpty())
            QSKIP("ImageMagick and cjxl are not installed (scripts/install-deps installs them)");
        test::Scratch scratch;
        const QString source = QString::fromStdString(scratch.Write("source.png", PictureBytes(45, 28)));
        const QString path = QString::fromStdString(scratch.Path(name.toStdString()));
        QProcess encoder;
        // SVG needs no encoder: its text states the 45 x 28 size directly.
        if (name.endsWith(".svg")) {
            scratch.Write(name.toStdString(), "<svg xmlns='http://www.w3.org/2000/svg' width='45' height='28'>"
                                              "<rect width='45' height='28' fill='#c00000'/></svg>");
        } else {
            if (name.endsWith(".jxl"))
                encoder.start(cjxl, {source, path});
            else
                encoder.start(convert, {source, path});
            QVERIFY(encoder.waitForFinished(60000));
            // A nonzero exit means this encoder build cannot write the kind, which is a skip, not
            // a failure.
            if (encoder.exitCode() != 0)
                QSKIP(qPrintable("the encoder here cannot write " + name + ": " + encoder.readAllStandardError()));
        }
        QProcess identify;
        // identify prints width and height separated by a space, e.g. '45 28', which is split into
        // two sides.
        identify.start(identifyProgram, {"-format", "%w %h", path});
        QVERIFY(identify.waitForFinished(60000));
        QStringList sides = QString::fromLatin1(identify.readAllStandardOutput()).trimmed().split(' ');
        // Where this ImageMagick has no reader for the kind, the size is the source's: the
        // encoders keep it, and the SVG states it.
        if (identify.exitCode() != 0 || sides.size() != 2)
            sides = QStringList{"45", "28"};

        TfrmKavoViewImg viewer;
        Show(viewer, path.toStdString());
        // The label shows the sides joined by x, e.g. 45x28.
        QCOMPARE(viewer.lblSize->text(), sides.join('x'));
        QVERIFY(!viewer.Image->pixmap().isNull());
        QCOMPARE(viewer.Image->size(), QSize(sides[0].toInt(), sides[1].toInt()));
        // Something of the picture itself, not an empty canvas.
        const QImage drawn = viewer.Image->pixmap().toImage();
        // The centre pixel must not be fully transparent.
        QVERIFY(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)) > 0);
    }

    void dragging_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("drags");
        QTest::addColumn<QPoint>("expected");  // x or y of 1 stands for the limit on that side
        QTest::addColumn<QPoint>("afterResize");
        // A picture smaller than the field cannot be dragged, so it stays at the origin.
        QTest::newRow("smaller") << QSize(60, 40) << QPoint(-30, -20) << false << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("larger, a little") << QSize(900, 700) << QPoint(-40, -30) << true << QPoint(-40, -30)
                                          << QPoint(-40, -30);
        // An offset of -5000 is clamped to the limit on both sides.
        QTest::newRow("larger, far") << QSize(900, 700) << QPoint(-5000, -5000) << true << QPoint(1, 1)
                                     << QPoint(1, 1);
        // A move towards positive coordinates stops at the origin, where the picture starts.
        QTest::newRow("larger, towards the origin") << QSize(900, 700) << QPoint(80, 60) << true << QPoint(0, 0)
                                                    << QPoint(0, 0);
        // Larger in width only: y cannot move, and after a resize the picture goes back to the
        // origin, while a picture larger both ways keeps its place.
        QTest::newRow("wider only") << QSize(900, 40) << QPoint(-40, -30) << true << QPoint(-40, 0)
                                    << QPoint(0, 0);
        QTest::newRow("taller only, far") << QSize(60, 700) << QPoint(-30, -5000) << true << QPoint(0, 1)
                                          << QPoint(0, 0);
    }

    void dragging()
    {
        QFETCH(QSize, picture);
        QFETCH(QPoint, offset);
        QFETCH(bool, drags);
        QFETCH(QPoint, expected);
        QFETCH(QPoint, afterResize);
        test::Scratch scratch;
        TfrmKavoViewImg viewer;
        Show(viewer, scratch.Write("picture.png", PictureBytes(picture.width(), picture.height())));
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // The field is the panel the picture lies on; its size depends on the window, so the limit
        // is worked out here rather than fixed.
        const QSize field = viewer.pnlImage->size();
        // On a side where the picture fits this value is positive, but no row expects the limit on
        // such a side.
        const QPoint limit(field.width() - picture.width(), field.height() - picture.height());
        const auto resolve = [&](QPoint p) { return QPoint(p.x() == 1 ? limit.x() : p.x(), p.y() == 1 ? limit.y() : p.y()); };
        // The picture shows csImageView when it can be dragged and csArrow3D when it fits.
        QCOMPARE(viewer.PictureCursor(), drags ? int(csImageView) : int(csArrow3D));

        const QPoint start(30, 20);
        const QPoint global = viewer.Image->mapToGlobal(start);
        SendMouse(viewer.Image, QEvent::MouseButtonPress, global, Qt::LeftButton);
        // A press starts a drag only on a draggable picture, and only then sets the screen cursor
        // to csImageMove.
        QCOMPARE(viewer.Dragging(), drags);
        QCOMPARE(ScreenCursor(), drags ? int(csImageMove) : int(csDefault));
        SendMouse(viewer.Image, QEvent::MouseMove, global + offset / 2, Qt::LeftButton);
        SendMouse(viewer.Image, QEvent::MouseMove, global + offset, Qt::LeftButton);
        SendMouse(viewer.Image, QEvent::MouseButtonRelease, global + offset, Qt::NoButton);
        // Release ends the drag and gives back the default screen cursor.
        QVERIFY(!viewer.Dragging());
        QCOMPARE(ScreenCursor(), int(csDefault));
        QCOMPARE(viewer.Image->pos(), resolve(expected));
        // While no limit is hit, the grabbed point stays under the mouse.
        if (drags && expected == offset)
            QCOMPARE(viewer.Image->mapToGlobal(start), global + offset);

        // Growing the window by 10 each way grows the field by 10 once the layout catches up,
        // which QTRY waits for; the limit moves 10 towards the origin.
        viewer.resize(viewer.width() + 10, viewer.height() + 10);
        QTRY_COMPARE(viewer.pnlImage->size(), field + QSize(10, 10));
        const QPoint limitAfter = limit + QPoint(10, 10);
        // A picture left at the old limit stays there, so its position is limitAfter - 10; e.g. a
        // 900-wide picture in a 400-wide field sits at -500 before and after, while the new limit
        // is -490.
        QCOMPARE(viewer.Image->pos(),
                 QPoint(afterResize.x() == 1 ? limitAfter.x() - 10 : afterResize.x(),
                        afterResize.y() == 1 ? limitAfter.y() - 10 : afterResize.y()));
    }

    // Moving over the field or the panels takes away a screen cursor left by a drag.
    void backgroundGivesCursorsBack()
    {
        TfrmKavoViewImg viewer;
        Show(viewer, {});
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // The move cursor is set by hand, as a drag could leave it behind.
        SetScreenCursor(csImageMove);
        // A mouse move with no button held over the field resets it.
        SendMouse(viewer.pnlImage, QEvent::MouseMove, viewer.pnlImage->mapToGlobal(QPoint(5, 5)), Qt::NoButton);
        QCOMPARE(ScreenCursor(), int(csDefault));
    }

    void pathTooltip()
    {
        test::Scratch scratch;
        const std::string shortPath = scratch.Write("a.png", PictureBytes(10, 10));
        scratch.MakeFolder("a folder with a rather long name for the status line");
        const std::string longPath = scratch.Write(
            "a folder with a rather long name for the status line/another picture.png", PictureBytes(10, 10));
        TfrmKavoViewImg viewer;
        // At 900 wide the short path fits, so it is shown whole and needs no tooltip.
        viewer.resize(900, viewer.height());
        Show(viewer, shortPath);
        QCOMPARE(viewer.lblPath->text(), QString::fromStdString(shortPath));
        QCOMPARE(viewer.lblPath->toolTip(), QString());

        // At 323 wide the long path is shortened but keeps its file name, and the hint holds the
        // whole path.
        viewer.resize(323, viewer.height());
        Show(viewer, longPath);
        QVERIFY(viewer.lblPath->text().endsWith(QStringLiteral("/another picture.png")));
        QVERIFY(viewer.lblPath->text().size() < int(longPath.size()));
        QCOMPARE(HintOf(viewer.lblPath), QStringLiteral(" %1 |").arg(QString::fromStdString(longPath)));

        viewer.resize(1600, viewer.height());
        // Polled, since the label is redone only after the resize is laid out; with room again the
        // path is whole and the tooltip goes.
        QTRY_COMPARE(viewer.lblPath->text(), QString::fromStdString(longPath));
        QCOMPARE(viewer.lblPath->toolTip(), QString());
    }

    // Close is gone from the system menu and the frame: only Escape (or the toggle) hides.
    void noClose()
    {
        TfrmKavoViewImg viewer;
        Show(viewer, {});
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // The system menu holds only Move, Size, a separator and About, with no Close.
        QCOMPARE(viewer.systemMenuEntries(), (QList<SystemCommand>{scMove, scSize, scSeparator, scAbout}));
        // close() is refused and the window stays shown, and so is a close asked of the window
        // handle.
        QVERIFY(!viewer.close());
        viewer.windowHandle()->close();  // what Alt+F4 or the desktop's close asks for
        QVERIFY(viewer.isVisible());
        QTest::keyClick(&viewer, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
    }

    void texts()
    {
        TfrmKavoViewImg viewer;
        QCOMPARE(viewer.captionText(), QStringLiteral("View image file"));
        QCOMPARE(HintOf(viewer.lblSize), QStringLiteral(" Image:  Width  x  Height |"));
        // The viewer already exists; its caption and hint follow the switch without being rebuilt.
        LanguageSwitch::Instance().SetLanguage(Russian);
        QCOMPARE(viewer.captionText(), QStringLiteral("Просмотр файла изображения"));
        QCOMPARE(HintOf(viewer.lblSize), QStringLiteral(" Изображение:  Ширина  x  Высота |"));
    }

    void quickViewToggle()
    {
        test::Scratch scratch;
        const std::string first = scratch.Write("first.png", PictureBytes(20, 10));
        const std::string second = scratch.Write("second.png", PictureBytes(30, 10));
        QWidget mainWindow;
        auto *english = new QToolButton(&mainWindow);
        auto *russian = new QToolButton(&mainWindow);
        TfrmKavoViewImg viewer(&mainWindow);
        std::string selected = first;
        int selectionAsked = 0;
        // The callback is asked for the selected file when the toggle turns on; the counter checks
        // how often.
        QuickViewToggle toggle(english, russian, &viewer, &mainWindow, [&] {
            ++selectionAsked;
            return selected;
        });

        // Up: the list does not reach the viewer.
        toggle.RowSelected(second);
        toggle.ListReset();
        QVERIFY(!viewer.isVisible());
        QCOMPARE(viewer.CurrentFile(), std::string());

        // Clicking either button checks both, turns the toggle on, asks once for the selection and
        // shows it.
        english->click();
        QVERIFY(english->isChecked() && russian->isChecked() && toggle.IsOn());
        QCOMPARE(selectionAsked, 1);
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.CurrentFile(), first);

        // While on, each selected row reaches the viewer at once.
        toggle.RowSelected(second);
        QCOMPARE(viewer.CurrentFile(), second);
        WaitShown(viewer);
        QCOMPARE(viewer.lblSize->text(), QStringLiteral("30x10"));

        // A folder or filter change empties the viewer and keeps it open.
        toggle.ListReset();
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.CurrentFile(), std::string());
        QCOMPARE(viewer.lblSize->text(), QStringLiteral("0x0"));

        // Escape hides the viewer but leaves the toggle down: the next row shows it again.
        viewer.activateWindow();
        // Escape must go to the active viewer, so the test waits for it to be active.
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QTest::keyClick(&viewer, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible() && toggle.IsOn());
        toggle.RowSelected(first);
        QVERIFY(viewer.isVisible());

        // The other button unchecks both, turns the toggle off and hides the viewer.
        russian->click();
        QVERIFY(!english->isChecked() && !russian->isChecked() && !toggle.IsOn());
        QVERIFY(!viewer.isVisible());

        // Down with no single row selected: an empty viewer.
        selected.clear();
        russian->click();
        QVERIFY(english->isChecked() && viewer.isVisible());
        QCOMPARE(viewer.CurrentFile(), std::string());

        // HideViewer hides the viewer from outside.
        toggle.HideViewer();
        QVERIFY(!viewer.isVisible());
    }

    // A picture larger than the window is dragged to show another part of it; the gallery
    // saves the picture of the result.
    void dragShowsAnotherPartOfALargePicture()
    {
        test::Scratch scratch;
        const std::string large = scratch.Write("large.png", PictureBytes(1200, 900));
        TfrmKavoViewImg viewer;
        Show(viewer, large);
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // Grabbed at (50, 50) and moved by (-130, -90), well within the limit of a 1200 x 900
        // picture, so the position equals the offset.
        DragPicture(viewer, QPoint(50, 50), QPoint(-130, -90));
        QCOMPARE(viewer.Image->pos(), QPoint(-130, -90));
    }

    // The viewer with an EMF and with a WMF of the same drawing, side by side.
    void metafilePictures()
    {
        InstallTooltipStyle();
        test::Scratch scratch;
        TfrmKavoViewImg viewer;
        QList<QPixmap> shots;
        for (const auto &[name, bytes] : {std::pair{"clip art.emf", test::SampleEmf()},
                                          std::pair{"clip art.wmf", test::SampleWmf()}}) {
            Show(viewer, scratch.Write(name, bytes));
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            // Both metafiles hold the same drawing, so both give 192 x 144.
            QCOMPARE(viewer.lblSize->text(), QStringLiteral("192x144"));
            QCOMPARE(viewer.Image->size(), QSize(192, 144));
            shots << viewer.grab();
        }
        // The two shots side by side with a 10-pixel gap, as tall as the taller one.
        QPixmap both(shots[0].width() + shots[1].width() + 10, qMax(shots[0].height(), shots[1].height()));
        both.fill(Qt::darkGray);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, shots[0]);
        painter.drawPixmap(shots[0].width() + 10, 0, shots[1]);
        painter.end();
        // The combined picture is saved for the gallery.
        QVERIFY(test::SavePicture(both.toImage(), QStringLiteral("viewer-metafiles.png")));
    }
};

// Widgets need a full GUI application, unlike the GUI-less main of the core tests.
QTEST_MAIN(TestViewerWindow)
#include "tst_viewerwindow.moc"
