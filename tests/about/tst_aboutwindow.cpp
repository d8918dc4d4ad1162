// The About window and its QR window: the settled look in both languages, the system
// menu, the information line, and animations that end where they should.

#include <QtTest>

#include <QLabel>

#include "core/text/Language.h"
#include "ui/GradientCaption.h"
#include "tests/support/WidgetPictures.h"
#include "ui/SystemMenu.h"
#include "windows/about/QrPicture.h"
#include "windows/about/TfrmAbout.h"
#include "windows/about/TfrmAboutQR.h"

using namespace quillet;

namespace {

// These values give the four-processor row of informationLine_data: type 8664, 64 bit, 4
// processors and 2,600,000 kHz shown as 2,600.00 MHz.
SystemInformation SampleSystem()
{
    SystemInformation system;
    system.productName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    system.kernelRelease = QStringLiteral("6.1.0-18-amd64");
    system.machine = QStringLiteral("x86_64");
    system.processorType = 8664;
    system.is64Bit = true;
    system.processorCount = 4;
    system.clockKiloHertz = 2600000;
    return system;
}

}  // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT

private slots:
    // The display name fills the %1 in both expected captions.
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillet")); }
    // Resetting to language 0 keeps a Russian row from changing the texts the later tests compare.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(0); }

    void settledPictures_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("English") << 0 << QString::fromUtf8("About for ”%1”...");
        QTest::newRow("Russian") << 1 << QString::fromUtf8("О ”%1”...");
    }
    void settledPictures()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        LanguageSwitch::Instance().SetLanguage(language);
        // With the first field false, the window must stand at its final place as soon as it is
        // exposed; the kind is not played.
        TfrmAbout window(AboutParameters{}, SampleSystem(), AboutAnimationChoice{false, 3});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), window.finalGeometry());
        QCOMPARE(window.captionText(), caption.arg(QGuiApplication::applicationDisplayName()));
        // The grab is saved under a per-language name, and the call must report success.
        QVERIFY(test::SaveGrab(window, language == 0 ? QStringLiteral("about-en.png") : QStringLiteral("about-ru.png")));
    }

    void menuAndKeys()
    {
        TfrmAbout window(AboutParameters{}, SampleSystem(), AboutAnimationChoice{false, 0});
        // The system menu offers only moving and closing, and Escape is the only key the window
        // handles.
        QCOMPARE(window.systemMenuEntries(), (QList<SystemCommand>{scMove, scClose}));
        QCOMPARE(window.windowKeys(), WindowKeys::EscapeOnly);
    }

    void informationLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        QTest::newRow("four processors") << 8664 << 4 << "AMD_X8664, 64 bit, 4 CPU,   2,600.00 MHz";
        // An unknown type and a single processor each give empty text, so only the bitness "64
        // bit, " with its trailing space remains before the clock's three leading spaces, four
        // spaces in all.
        QTest::newRow("one processor, unknown type") << 0 << 1 << "64 bit,    2,600.00 MHz";
    }
    void informationLine()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(QString, line);
        SystemInformation system = SampleSystem();
        system.processorType = type;
        system.processorCount = count;
        TfrmAbout window(AboutParameters{}, system, AboutAnimationChoice{false, 0});
        QCOMPARE(window.systemLineText(), line);
    }

    // Kinds 0 and 9 open over the owner when it is large enough; the others go to the
    // work area's centre. Each plays to its place and leaves when closed.
    void animationPlaysThrough_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("0 unrolls") << 0;
        QTest::newRow("4 from the bottom right") << 4;
        QTest::newRow("9 grows") << 9;
    }
    void animationPlaysThrough()
    {
        QFETCH(int, kind);
        AboutParameters parameters;
        // The expected place puts the 700 in the horizontal formula and the 500 in the vertical
        // one, so the third field is the height and the fourth the width.
        parameters.owner = OwnerFrame{10, 20, 500, 700};
        TfrmAbout window(parameters, SampleSystem(), AboutAnimationChoice{true, kind});
        // Kinds other than 0 and 9 are only checked for horizontal centring in this work area.
        const QRect area = WorkAreaOf(nullptr);
        if (kind == 0 || kind == 9) {
            QCOMPARE(window.finalGeometry().left(), 10 + (700 - window.finalGeometry().width()) / 2);
            QCOMPARE(window.finalGeometry().top(), 20 + (500 - window.finalGeometry().height()) / 2);
        } else {
            QCOMPARE(window.finalGeometry().left(), (area.width() - window.finalGeometry().width()) / 2);
        }
        QSignalSpy opened(&window, &TfrmAbout::openingFinished);
        window.show();
        // The opening must signal its end within 10 s and leave the window exactly at its final
        // place.
        QVERIFY(opened.wait(10000));
        QCOMPARE(window.geometry(), window.finalGeometry());

        window.close();
        // Closing starts the leaving animation instead of hiding at once, so the window stays
        // visible until it ends.
        QVERIFY(window.isVisible());  // still leaving
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    }

    void qrWindow()
    {
        // The code is drawn at the requested 159-pixel square, with a white top-left pixel; the
        // centre is only required to be a valid colour.
        const QImage code = QrCodePicture(QStringLiteral("MECARD:N:Test;;"), 159);
        QCOMPARE(code.size(), QSize(159, 159));
        QCOMPARE(code.pixelColor(0, 0), QColor(Qt::white));
        QVERIFY(code.pixelColor(159 / 2, 159 / 2).isValid());

        for (int language : {0, 1}) {
            LanguageSwitch::Instance().SetLanguage(language);
            TfrmAboutQR window(OwnerFrame{0, 0, 0, 0});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.captionText(), language == 0 ? QStringLiteral("About author in QR-code")
                                                         : QStringLiteral("Об авторе в QR-коде"));
            QCOMPARE(window.systemMenuEntries(), (QList<SystemCommand>{scMove, scClose}));
            // The caption shows whole, and the picture stands in the middle of the window.
            QVERIFY(window.caption()->width() >= window.caption()->widthToShow(window.captionText()));
            // The picture is the child label that has a pixmap; if several do, the last one found
            // is kept.
            QLabel *picture = nullptr;
            for (QLabel *label : window.findChildren<QLabel *>())
                if (!label->pixmap().isNull())
                    picture = label;
            QVERIFY(picture);
            // A tolerance of one pixel allows for rounding when the widths differ by an odd
            // number.
            QVERIFY(qAbs(picture->mapTo(&window, picture->rect().center()).x() - window.rect().center().x()) <= 1);
            QVERIFY(test::SaveGrab(window, language == 0 ? QStringLiteral("about-qr.png") : QStringLiteral("about-qr-ru.png")));
        }
    }
};

// A full application is created here because these tests show real windows.
QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
