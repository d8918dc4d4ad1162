/*
 * Qt Test cases for the kit's single controls and helpers: hover looks of the bitmap button and
 * the clickable label, the standard button set-up, path shortening, hint splitting, status-line
 * hints, the tooltip style, button and system pictures, and right-justified menu-bar items. The
 * two hover checks are templates, so each runs once per control type through its own slot.
 * Data-driven cases pair an _data slot that fills named columns with a slot that fetches them row
 * by row. Enter and Leave deliver synthetic events straight to a widget, so hover logic runs
 * without moving a real pointer.
 */
#include <QtTest>

#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include "ui/CaptionLook.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/KavoLabel.h"
#include "ui/MenuBarJustify.h"
#include "ui/TextMeasure.h"

using namespace quillet;

namespace {

void Enter(QWidget *widget)
{
    // Local, scene and global positions all sit at (2, 2), just inside the control; sendEvent
    // delivers it at once, without the event queue.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &enter);
}

void Leave(QWidget *widget)
{
    // A plain Leave event carries no position, so it can be sent to any widget, hovered or not.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// The hover rules are the same for the button and the label.
template <class Control>
void CheckHoverRules()
{
    QWidget parent;
    QFont italic = parent.font();
    italic.setItalic(true);
    // Giving the parent an italic font lets the test see that the hover style is taken from the
    // font the control inherits when it is built.
    parent.setFont(italic);
    Control control(&parent);
    // Both controls show a pointing hand from construction, before any hint or colour is set.
    QCOMPARE(control.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(control.FontColorMove(), QColor(Qt::white));
    QCOMPARE(control.FontStyleMove(), FontStyles(fsItalic));  // the font's style at construction

    // A leave that no enter preceded: black, no style.
    Leave(&control);
    QCOMPARE(control.fontColor(), QColor(Qt::black));
    QCOMPARE(control.fontStyle(), FontStyles());

    // Enter shows the hover look; leave brings back what was set while outside.
    control.setFontColor(Qt::red);
    control.setFontStyle(fsUnderline);
    control.setFontColorMove(QColor(0xFF, 0x00, 0xFF));
    // Hover style and colour are set while the pointer is outside, so the next Enter must pick
    // them up.
    control.setFontStyleMove(fsBold | fsStrikeOut);
    Enter(&control);
    QCOMPARE(control.fontColor(), QColor(0xFF, 0x00, 0xFF));
    QCOMPARE(control.fontStyle(), fsBold | fsStrikeOut);
    // The style flags must reach the font itself; fsBold shows as a bold font, not only as a
    // stored flag.
    QVERIFY(control.font().bold());
    Leave(&control);
    QCOMPARE(control.fontColor(), QColor(Qt::red));
    QCOMPARE(control.fontStyle(), FontStyles(fsUnderline));

    // What code sets while the mouse is over the control is lost on leaving.
    Enter(&control);
    // These setters change the shown look only while hovered; the saved outside look stays red and
    // underlined, as the Leave below proves.
    control.setFontColor(Qt::green);
    control.setFontStyle(fsItalic);
    Leave(&control);
    QCOMPARE(control.fontColor(), QColor(Qt::red));
    QCOMPARE(control.fontStyle(), FontStyles(fsUnderline));

    // A disabled control hovers too.
    control.setEnabled(false);
    Enter(&control);
    QCOMPARE(control.fontColor(), QColor(0xFF, 0x00, 0xFF));
    Leave(&control);
    QCOMPARE(control.fontColor(), QColor(Qt::red));
}

// The hover colour must reach the screen, not only the control's settings.
template <class Control>
void CheckHoverColourIsDrawn()
{
    // "MMMM" in a 24-pixel bold font gives thick strokes, so some pixels carry the exact colour
    // and not only blended edge shades.
    Control control(QStringLiteral("MMMM"));
    control.setFont(PixelFont(QStringLiteral("DejaVu Sans"), 24, true));
    control.resize(120, 40);
    control.setFontColor(Qt::blue);
    control.setFontColorMove(QColor(0xFF, 0x00, 0x00));
    const auto shows = [&](QRgb colour) {
        // grab renders the widget off screen, and RGB32 gives every pixel one 32-bit value to
        // compare.
        const QImage picture = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    };
    QVERIFY(shows(qRgb(0, 0, 0xFF)));
    Enter(&control);
    QVERIFY(shows(qRgb(0xFF, 0, 0)));
    // After Enter no pure blue pixel may remain, so the normal colour must be replaced on screen,
    // not painted under the hover colour.
    QVERIFY(!shows(qRgb(0, 0, 0xFF)));
}

}  // namespace

class TestKitControls : public QObject {
    Q_OBJECT

private slots:
    void hoverRules_button() { CheckHoverRules<TKavoBitBtn>(); }
    void hoverRules_label() { CheckHoverRules<TKavoLabel>(); }
    void hoverColourIsDrawn_button() { CheckHoverColourIsDrawn<TKavoBitBtn>(); }
    void hoverColourIsDrawn_label() { CheckHoverColourIsDrawn<TKavoLabel>(); }

    void standardButtonColours()
    {
        TKavoBitBtn close, ok;
        // The trailing '|' makes the hint tooltip-only, so the tooltip checked below loses the bar
        // and keeps both spaces.
        SetUpStandardButton(&close, ButtonRole::Close, bgAbort, QStringLiteral("Close"), QStringLiteral(" click here to close |"));
        SetUpStandardButton(&ok, ButtonRole::Confirm, bgOk, QStringLiteral("OK"));
        // A Close role gives red text turning fuchsia on hover; a Confirm role gives green turning
        // teal. The glyph argument decides only the icon.
        QCOMPARE(close.fontColor(), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(close.FontColorMove(), QColor(0xFF, 0x00, 0xFF));
        QCOMPARE(ok.fontColor(), QColor(0x00, 0x80, 0x00));
        QCOMPARE(ok.FontColorMove(), QColor(0x00, 0x80, 0x80));
        QCOMPARE(close.toolTip(), QStringLiteral(" click here to close "));
        QVERIFY(!close.icon().isNull());
    }

    void shortenPath_data()
    {
        QTest::addColumn<QString>("path");
        // Steps run from widest to narrowest; each is exactly what ShortenPath returns when given
        // that step's own pixel width.
        QTest::addColumn<QStringList>("steps");  // each step is the result at its own width
        QTest::newRow("root") << QStringLiteral("/alpha/beta/gamma/name.png")
                              << QStringList{"/alpha/beta/gamma/name.png", "/.../beta/gamma/name.png", "/.../gamma/name.png",
                                             "/.../name.png", ".../name.png", "name.png"};
        QTest::newRow("home") << QStringLiteral("~/Pictures/2016/name.png")
                              << QStringList{"~/Pictures/2016/name.png", "~/.../2016/name.png", "~/.../name.png",
                                             ".../name.png", "name.png"};
        QTest::newRow("relative") << QStringLiteral("album/bb/name.png")
                                  << QStringList{"album/bb/name.png", ".../bb/name.png", ".../name.png", "name.png"};
        QTest::newRow("no folder") << QStringLiteral("/name.png") << QStringList{"/name.png", "name.png"};
        QTest::newRow("Cyrillic") << QStringLiteral("/фото/лето/море.png")
                                  << QStringList{"/фото/лето/море.png", "/.../лето/море.png", "/.../море.png",
                                                 ".../море.png", "море.png"};
    }

    void shortenPath()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, steps);
        // A fixed pixel font makes measured widths the same on every machine, so the exact width
        // boundaries below hold.
        const QFont font = PixelFont(QStringLiteral("DejaVu Sans"), 13);
        for (const QString &step : steps)
            QCOMPARE(ShortenPath(path, font, TextWidthInFont(step, font)), step);
        // One pixel less than a step gives the next one; narrower than the name, the name.
        for (int index = 0; index + 1 < steps.size(); ++index)
            QCOMPARE(ShortenPath(path, font, TextWidthInFont(steps[index], font) - 1), steps[index + 1]);
        // Three pixels fit nothing, yet the bare file name is still returned; the result is never
        // empty for a non-empty path.
        QCOMPARE(ShortenPath(path, font, 3), steps.last());
    }

    void hintParts_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("status");
        // The text before '|' is the tooltip and the text after it the status text; an empty part
        // after the bar leaves no status text.
        QTest::newRow("tooltip only") << QStringLiteral(" click here to close |") << QStringLiteral(" click here to close ") << QString();
        // Without a bar the whole hint serves as both tooltip and status text.
        QTest::newRow("both") << QStringLiteral("view images") << QStringLiteral("view images") << QStringLiteral("view images");
        QTest::newRow("line breaks") << QStringLiteral(" close the dialog box and save \r any changes you have made |")
                                     << QStringLiteral(" close the dialog box and save \n any changes you have made ") << QString();
        // Bar in the middle: "Copy" is the tooltip and the long text after the bar the status
        // line.
        QTest::newRow("short and long") << QStringLiteral("Copy|copy the selected files") << QStringLiteral("Copy")
                                        << QStringLiteral("copy the selected files");
        // Typographic quotes are not special characters in a hint and pass through unchanged.
        QTest::newRow("curly quotes kept") << QStringLiteral("close the program and “Exit”")
                                           << QStringLiteral("close the program and “Exit”") << QStringLiteral("close the program and “Exit”");
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void hintParts()
    {
        QFETCH(QString, hint);
        QFETCH(QString, tooltip);
        QFETCH(QString, status);
        QCOMPARE(TooltipOfHint(hint), tooltip);
        QCOMPARE(StatusTextOfHint(hint), status);
        QLabel label;
        SetHint(&label, hint);
        // SetHint sets the Qt tooltip to the tooltip part but keeps the whole hint, bar included,
        // readable through HintOf.
        QCOMPARE(label.toolTip(), tooltip);
        QCOMPARE(HintOf(&label), hint);
    }

    void statusTextFollowsTheMouse()
    {
        QWidget panel;
        SetHint(&panel, QStringLiteral("the panel"));
        QLabel button(&panel), plain(&panel);
        SetHint(&button, QStringLiteral(" click here to close |"));
        // HintWatcher is a single shared instance, so the spy sees every status change in the
        // process; takeLast reads the newest one.
        QSignalSpy spy(&HintWatcher::Instance(), &HintWatcher::statusHintChanged);

        Enter(&button);
        // A tooltip-only hint sends an empty status text rather than no signal, so the status line
        // is cleared.
        QCOMPARE(spy.takeLast().at(0).toString(), QString());  // a tooltip only
        Leave(&button);
        // On leaving, the status falls back to the nearest parent that has a hint.
        QCOMPARE(spy.takeLast().at(0).toString(), QStringLiteral("the panel"));
        Enter(&plain);  // no hint of its own: the panel's shows
        QCOMPARE(spy.takeLast().at(0).toString(), QStringLiteral("the panel"));

        QAction action;
        SetHint(&action, QStringLiteral("view images"));
        // Actions report their status hint on hover, just as widgets do on Enter.
        action.hover();
        QCOMPARE(spy.takeLast().at(0).toString(), QStringLiteral("view images"));
    }

    // A menu opened by the mouse keeps its menu-bar item's hint in the status line until
    // one of its items is hovered; opened by the keyboard it shows the hint of the item
    // it highlights first.
    void statusTextOfOpenMenus()
    {
        QWidget window;
        window.resize(300, 200);
        auto *bar = new QMenuBar(&window);
        // A native menu bar would leave the menus outside Qt's widgets, and the test could neither
        // click nor watch them.
        bar->setNativeMenuBar(false);
        QMenu *file = bar->addMenu(QStringLiteral("&File"));
        SetHint(file->menuAction(), QStringLiteral("file function"));
        QAction *copy = file->addAction(QStringLiteral("Copy"));
        SetHint(copy, QStringLiteral("copy the selected file(s) to the destination folder"));
        SetHint(file->addAction(QStringLiteral("Exit")), QStringLiteral("close the program"));
        bar->setGeometry(0, 0, 300, 24);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy spy(&HintWatcher::Instance(), &HintWatcher::statusHintChanged);
        // "(none)" tells "no signal yet" apart from a signal that carried an empty string.
        const auto lastHint = [&spy] { return spy.isEmpty() ? QStringLiteral("(none)") : spy.last().at(0).toString(); };

        const QPoint item = bar->actionGeometry(file->menuAction()).center();
        QTest::mouseMove(bar, item);
        QTest::mouseClick(bar, Qt::LeftButton, {}, item);
        QTRY_VERIFY(file->isVisible());
        // The status change caused by opening arrives through posted events, so the test lets them
        // run before comparing.
        QTest::qWait(50);  // what the opening posts has arrived
        QCOMPARE(lastHint(), QStringLiteral("file function"));
        file->hide();
        QTRY_VERIFY(!file->isVisible());
        // Closing the menu sends an empty hint, so the status line shows its own information
        // again.
        QCOMPARE(lastHint(), QString());  // the status line shows its information again
        // Moving the pointer away keeps the later keyboard-opened menu from highlighting an item
        // under the pointer.
        QTest::mouseMove(&window, QPoint(150, 150));

        spy.clear();
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(file->isVisible());
        QTest::qWait(50);
        // Alt+F highlights the first item at once, so its hint, not the menu-bar item's, appears
        // in the status line.
        QCOMPARE(file->activeAction(), copy);
        QCOMPARE(lastHint(), QStringLiteral("copy the selected file(s) to the destination folder"));
        QTest::keyClick(file, Qt::Key_Down);
        QCOMPARE(lastHint(), QStringLiteral("close the program"));
        file->hide();
    }

    void tooltipStyle()
    {
        InstallTooltipStyle();
        // InstallTooltipStyle sets the process-wide tooltip palette and font, so every later
        // tooltip in the process uses them.
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), QColor(0x00, 0x00, 0x80));
        QCOMPARE(QToolTip::font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(QToolTip::font().pointSize(), 10);
    }

    void pictures()
    {
        // Every glyph kind from bgAbort to bgYes must load and must draw a different picture when
        // disabled.
        for (int kind = bgAbort; kind <= bgYes; ++kind) {
            const QIcon glyph = LoadButtonGlyph(kind);
            QVERIFY2(!glyph.isNull(), qPrintable(QString::number(kind)));
            const QImage normal = glyph.pixmap(16, QIcon::Normal).toImage();
            const QImage disabled = glyph.pixmap(16, QIcon::Disabled).toImage();
            QVERIFY(normal != disabled);
        }
        // Kinds outside that range give a null icon rather than failing.
        QVERIFY(LoadButtonGlyph(10).isNull());
        QVERIFY(LoadButtonGlyph(-1).isNull());
        QLabel imgResize;
        LoadSystemBitmap(&imgResize, sbSize);
        // sbSize puts a picture on the label, the one shown by the demo window's resize grip.
        QVERIFY(!imgResize.pixmap().isNull());
        QVERIFY(SystemBitmap(1).isNull());   // defined, without a picture
        QVERIFY(SystemBitmap(26).isNull());  // not defined
    }

    void rightJustifiedMenuItems()
    {
        QWidget window;
        auto *bar = new QMenuBar(&window);
        QAction *file = bar->addMenu(QStringLiteral("File"))->menuAction();
        QAction *image = bar->addMenu(QStringLiteral("Image"))->menuAction();
        QAction *tools = bar->addMenu(QStringLiteral("Tools"))->menuAction();
        QAction *help = bar->addMenu(QStringLiteral("Help"))->menuAction();
        // Tools is marked as the first of the right-justified items, so Help after it moves right
        // with it.
        RightJustifyMenuItem(bar, tools, true);
        bar->setGeometry(0, 0, 600, bar->sizeHint().height());
        window.resize(600, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // One bar: every item stays in it, "Tools" and "Help" at its right end.
        QCOMPARE(bar->actions().size(), 5);  // the four menus and the dividing separator
        QVERIFY(bar->actionGeometry(file).left() < 20);
        QVERIFY(bar->actionGeometry(image).right() < 300);
        QVERIFY(bar->actionGeometry(tools).left() > 300);
        QVERIFY(bar->actionGeometry(help).right() > 560);
        // The two right items must not overlap: Tools ends where Help starts or before it.
        QVERIFY(bar->actionGeometry(tools).right() <= bar->actionGeometry(help).left());
        // Right goes on from the left part into the right part.
        bar->setActiveAction(image);
        // Right in an open menu must cross the separator and go on to Tools, then to Help.
        QTest::keyClick(bar->activeAction()->menu(), Qt::Key_Right);
        QCOMPARE(bar->activeAction(), tools);
        QTest::keyClick(bar->activeAction()->menu(), Qt::Key_Right);
        QCOMPARE(bar->activeAction(), help);

        RightJustifyMenuItem(bar, tools, false);
        // Turning it off removes the separator again and gives back the original order.
        QCOMPARE(bar->actions(), (QList<QAction *>{file, image, tools, help}));
    }
};

QTEST_MAIN(TestKitControls)
#include "tst_kitcontrols.moc"
