/*
 * Qt Test cases for the kit window base and its helpers: shortcut keys, caption double-click,
 * system menu contents and states, placement with the border extra, dragging and pulling back into
 * the work area, moving a captionless window, and texts that follow the language. AboutHook is a
 * global callback, so AboutCounter points it at a counter for one test and clears it afterwards.
 * The language is a process-wide setting, and cleanup sets it back to English after every test so
 * no case inherits Russian. The last case builds the demo window from the shown KitDemoWindow
 * files.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "KitDemoWindow.h"
#include "core/text/Language.h"
#include "ui/CaptionlessMover.h"
#include "ui/GradientCaption.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/KavoWindow.h"
#include "ui/WindowKit.h"

using namespace quillet;

// Lets WindowKeys values go into QTest data columns and be fetched by QFETCH.
Q_DECLARE_METATYPE(quillet::WindowKeys)

namespace {

// Counts the calls of AboutHook while it lives.
struct AboutCounter {
    int calls = 0;
    // The lambda captures this, so the counter must outlive every call; the destructor clears the
    // hook before the counter goes away.
    AboutCounter() { AboutHook = [this] { ++calls; }; }
    ~AboutCounter() { AboutHook = nullptr; }
};

QStringList MenuTexts(KavoWindow &window)
{
    // createSystemMenu hands over a new menu each time, so it is built afresh from the current
    // entries and language and freed on return.
    std::unique_ptr<QMenu> menu(window.createSystemMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

void SendMouse(QWidget *widget, QEvent::Type type, QPoint globalPos, Qt::MouseButtons buttons)
{
    // The local position is worked out from the global one, so callers need only screen
    // coordinates; the event's button is always the left one, and buttons gives the held state
    // (NoButton on release).
    QMouseEvent event(type, widget->mapFromGlobal(globalPos), globalPos, Qt::LeftButton, buttons, {});
    QCoreApplication::sendEvent(widget, &event);
}

// A window that remembers how often its texts were applied.
class CountingWindow : public KavoWindow {
public:
    // Unlike KitDemoWindow, this window sets its caption only in ApplyTexts, so its calls can be
    // counted.
    CountingWindow() : KavoWindow(CaptionLooks::Statistics()) {}
    void ApplyTexts() override
    {
        ++applied;
        setCaptionText(LanguageIndex() == Russian ? QStringLiteral("Статистика") : QStringLiteral("Statistics"));
    }
    int applied = 0;
};

}  // namespace

class TestKitWindow : public QObject {
    Q_OBJECT

private slots:
    // LanguageSwitch is one instance for the whole process; without this reset a Russian test
    // would change every test after it.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    void keys_data()
    {
        QTest::addColumn<WindowKeys>("keys");
        QTest::addColumn<bool>("escapeCloses");
        QTest::addColumn<bool>("f1OpensAbout");
        QTest::newRow("dialogs") << WindowKeys::EscapeAndF1 << true << true;
        // The About window closes on Escape but ignores F1, and a progress window does the
        // opposite.
        QTest::newRow("About window") << WindowKeys::EscapeOnly << true << false;
        QTest::newRow("progress window") << WindowKeys::F1Only << false << true;
    }

    // The keys work whichever control has the focus.
    void keys()
    {
        QFETCH(WindowKeys, keys);
        QFETCH(bool, escapeCloses);
        QFETCH(bool, f1OpensAbout);
        AboutCounter about;
        KavoWindow window(CaptionLooks::Statistics());
        window.setWindowKeys(keys);
        auto *edit = new QLineEdit(window.clientArea());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus goes to a child edit, so the keys must be caught at window level and not only when
        // the window itself has focus.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        QCOMPARE(about.calls, f1OpensAbout ? 1 : 0);
        QTest::keyClick(edit, Qt::Key_Escape);
        // Escape hides the window, and isVisible shows whether it was closed.
        QCOMPARE(window.isVisible(), !escapeCloses);
    }

    void captionDoubleClickOpensAboutAndNeverMaximises()
    {
        AboutCounter about;
        KavoWindow window(CaptionLooks::MainWindow());
        window.setSizeable(true);
        window.setBorderIcons(biSystemMenu | biMinimize | biMaximize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // (80, 8) lies within the caption bar; a double-click there opens About and never
        // maximises, even on a maximisable window.
        QTest::mouseDClick(window.caption(), Qt::LeftButton, {}, QPoint(80, 8));
        QCOMPARE(about.calls, 1);
        QVERIFY(!window.isMaximized());
        window.setCaptionDoubleClickOpensAbout(false);  // the About window itself
        QTest::mouseDClick(window.caption(), Qt::LeftButton, {}, QPoint(80, 8));
        // With the option off, the double-click does nothing more, so the count stays at 1.
        QCOMPARE(about.calls, 1);
    }

    void systemMenu_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("main window") << "main"
                                     << QStringList{"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-", "&Close", "-", "&About..."};
        QTest::newRow("sizeable dialog") << "sizeable" << QStringList{"&Move", "&Size", "&Close", "-", "&About..."};
        QTest::newRow("fixed dialog") << "fixed" << QStringList{"&Move", "&Close", "-", "&About..."};
        QTest::newRow("viewer") << "viewer" << QStringList{"&Move", "&Size", "-", "&About..."};
        QTest::newRow("About window") << "about" << QStringList{"&Move", "&Close"};
    }

    void systemMenu()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, entries);
        KavoWindow window(CaptionLooks::Viewer());
        if (kind == QLatin1String("main")) {
            PrepareMainSystemMenu(&window);
        } else {
            PrepareSystemMenu(&window, kind == QLatin1String("sizeable") || kind == QLatin1String("viewer"));
            // The entries are a list of SystemCommand values; changing the copy has no effect
            // until setSystemMenuEntries.
            QList<SystemCommand> changed = window.systemMenuEntries();
            if (kind == QLatin1String("viewer"))
                changed.removeAll(scClose);
            if (kind == QLatin1String("about")) {
                // From "fixed", deleting index 2 removes the separator, then About; the third call
                // finds no index 2 and does nothing, leaving Move and Close.
                DeleteSystemMenuEntry(changed, 2);
                DeleteSystemMenuEntry(changed, 2);
                DeleteSystemMenuEntry(changed, 2);  // nothing left there: nothing happens
            }
            window.setSystemMenuEntries(changed);
        }
        QCOMPARE(MenuTexts(window), entries);
    }

    void systemMenuStateAndAbout()
    {
        AboutCounter about;
        KavoWindow window(CaptionLooks::MainWindow());
        window.setBorderIcons(biSystemMenu | biMinimize);  // not sizeable: no Size, no Maximize
        PrepareMainSystemMenu(&window);
        std::unique_ptr<QMenu> menu(window.createSystemMenu());
        QStringList enabled;
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text();
        // Without biMaximize and sizing, Size and Maximize stay in the menu but are disabled;
        // Restore is disabled here as well.
        QCOMPARE(enabled, (QStringList{"&Move", "Mi&nimize", "&Close", "&About..."}));
        menu->actions().last()->trigger();
        QCOMPARE(about.calls, 1);
        // The About entry is identified by cmAbout in its data, not by its text.
        QCOMPARE(menu->actions().last()->data().toInt(), cmAbout);

        LanguageSwitch::Instance().SetLanguage(Russian);
        QCOMPARE(MenuTexts(window).first(), QStringLiteral("&Восстановить"));
        // After the switch the entries are Russian except "&About...", which keeps its English
        // text.
        QCOMPARE(MenuTexts(window).last(), QStringLiteral("&About..."));
    }

    void placementAddsBorderExtra()
    {
        KavoWindow window(CaptionLooks::Options());
        window.placeInWorkArea(292, 200, wpCentre, wpCentre);
        const int extra = BorderExtra();
        // The border extra is added to both sides of the requested size, and the window is centred
        // using the grown size.
        QCOMPARE(window.size(), QSize(292 + extra, 200 + extra));
        QCOMPARE(window.pos(), PlaceInWorkArea(window.workArea(), 292 + extra, 200 + extra, wpCentre, wpCentre));

        KavoWindow message(CaptionLooks::MessageWindow());
        // With the extra turned off the window keeps exactly the 218×114 size asked for, placed
        // over the owner frame.
        message.setAddsBorderExtra(false);
        message.placeOverOwner(OwnerFrame{100, 100, 400, 500}, 218, 114);
        QCOMPARE(message.geometry(), QRect(241, 243, 218, 114));
    }

    // Dragging the caption bar moves the window; letting go over the top left corner
    // of the work area pulls it back.
    void draggedWindowIsPulledBack()
    {
        KavoWindow window(CaptionLooks::Statistics());
        window.setAddsBorderExtra(false);
        window.placeInWorkArea(300, 200, wpCentre, wpCentre);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect area = window.workArea();
        GradientCaption *bar = window.caption();
        const QPoint grab = bar->mapToGlobal(QPoint(100, 6));
        SendMouse(bar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        // A move of 1000 pixels up and left takes the window past the work area during the drag,
        // so the pull back happens only on release.
        SendMouse(bar, QEvent::MouseMove, grab + QPoint(-1000, -1000), Qt::LeftButton);
        QVERIFY(window.x() < area.left());
        SendMouse(bar, QEvent::MouseButtonRelease, grab + QPoint(-1000, -1000), Qt::NoButton);
        // On release the window's top left corner is snapped to the work area's top left corner.
        QCOMPARE(window.pos(), area.topLeft());
    }

    void captionlessWindowMovesByAnyControl()
    {
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(200, 100);
        window.move(50, 50);
        auto *label = new QLabel(QStringLiteral("drag me"), &window);
        // The mover is created as a child of the window and acts on presses over any of its
        // controls; the window needs no caption bar.
        new CaptionlessMover(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint grab = label->mapToGlobal(QPoint(5, 5));
        SendMouse(label, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        // While the mouse is held, the move cursor is set as the application's override cursor.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), MoveCursor().shape());
        SendMouse(label, QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
        // The window follows the drag by the same offset: (50, 50) moved by (30, 20) gives (80,
        // 70).
        QCOMPARE(window.pos(), QPoint(80, 70));
        SendMouse(label, QEvent::MouseMove, grab + QPoint(5000, 20), Qt::LeftButton);
        SendMouse(label, QEvent::MouseButtonRelease, grab + QPoint(5000, 20), Qt::NoButton);
        QVERIFY(!QGuiApplication::overrideCursor());
        const QRect area = WorkAreaOf(&window);
        // After dragging 5000 pixels right, the release keeps y at 70 and sets x so that the
        // window's right edge meets the work area's width.
        QCOMPARE(window.pos(), QPoint(area.width() - window.frameGeometry().width(), 70));
    }

    void textsFollowTheLanguage()
    {
        CountingWindow window;
        // Texts are not applied in the constructor; the first show applies them once.
        QCOMPARE(window.applied, 0);
        window.show();
        QCOMPARE(window.applied, 1);
        QCOMPARE(window.caption()->text(), QStringLiteral("Statistics"));
        LanguageSwitch::Instance().SetLanguage(Russian);
        // Switching the language calls ApplyTexts once more on the visible window.
        QCOMPARE(window.applied, 2);
        QCOMPARE(window.caption()->text(), QStringLiteral("Статистика"));
        // Setting the caption text also sets the window title.
        QCOMPARE(window.windowTitle(), QStringLiteral("Статистика"));
    }

    // Pictures of the demo window, in English and in Russian, with the OK button and
    // the Close button hovered, to look at.
    void closeButtonUnderThePointer_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(English);
        QTest::newRow("ru") << int(Russian);
    }

    // The pointer over the demo window's buttons lights the close button up (the
    // gallery's picture of the window shows it so).
    void closeButtonUnderThePointer()
    {
        QFETCH(int, language);
        InstallTooltipStyle();
        // Set before the window is built, so its first show already uses this row's language.
        LanguageSwitch::Instance().SetLanguage(language);
        KitDemoWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(window.btnClose, &enter);
        // No Leave is sent between the two Enter events, so the close button keeps its hover
        // colour while OK is hovered as well.
        QCoreApplication::sendEvent(window.btnOk, &enter);
        QCOMPARE(window.btnClose->fontColor(), QColor(0xFF, 0x00, 0xFF));
    }
};

QTEST_MAIN(TestKitWindow)
#include "tst_kitwindow.moc"
