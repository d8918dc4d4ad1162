/*
 * Qt Test suite for the options window (TfrmOption). It checks that the Set buttons are enabled
 * only while the toggles differ from the stored options, and that a click flips a toggle's tooltip
 * and image. It also checks the caption and size in each language, that Set writes the options to
 * the ini file, that Close and Esc change nothing, and that a failed save throws. Each test starts
 * with all three options on and ends back in English with the settings file reset. Modal tests
 * queue their clicks with WhenOptionsOpen before calling ShowOptions, because ShowOptions does not
 * return until the window closes.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <functional>
#include <sys/stat.h>

#include "core/settings/QuilletError.h"
#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/support/TestFiles.h"
#include "ui/KavoBitBtn.h"
#include "ui/KavoLabel.h"
#include "ui/WindowKit.h"
#include "windows/options/TfrmOption.h"

using namespace quillet;
using quillet::test::AsUnprivilegedUser;
using quillet::test::Scratch;

namespace {

// The arguments fill Options in aggregate order, so SetOptions(true, false, true) turns only Beep
// off.
void SetOptions(bool runOne, bool beep, bool line) { Settings::Instance().setOptions({runOne, beep, line}); }

// The tests expect a default Options to equal the all-on state that init sets, so this holds only
// while nothing has been changed and saved.
bool AllOn() { return Settings::Instance().options() == Options{}; }

// Does `act` to the options window as soon as it is open.
void WhenOptionsOpen(std::function<void(TfrmOption *)> act)
{
    // A zero-delay timer runs once control reaches the event loop, which is the modal window's own
    // loop inside ShowOptions, so the window is already the active modal widget.
    QTimer::singleShot(0, qApp, [act] {
        auto *window = qobject_cast<TfrmOption *>(QApplication::activeModalWidget());
        if (!window) {
            QFAIL("no options window is open");
            return;
        }
        act(window);
        // If the action did not close the window, rejecting it lets ShowOptions return so the test
        // cannot hang.
        if (window->isVisible())
            window->reject();
    });
}

TKavoLabel *LabelOf(TfrmOption &window, const QString &name)
{
    // Any name other than "one" or "beep" selects the Line label.
    return name == QLatin1String("one") ? window.lblOne : name == QLatin1String("beep") ? window.lblBeep : window.lblLine;
}

QLabel *ImageOf(TfrmOption &window, const QString &name)
{
    return name == QLatin1String("one") ? window.imgOne : name == QLatin1String("beep") ? window.imgBeep : window.imgLine;
}

QImage Picture(const QPixmap &pixmap) { return pixmap.toImage(); }

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestOptionsWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row, so toggles always start from all three options on.
    void init() { SetOptions(true, true, true); }
    void cleanup()
    {
        LanguageSwitch::Instance().SetLanguage(English);
        // Drops the settings file path set by a test, so the next test does not write to a deleted
        // scratch file.
        SetSettingsFile(QString());
    }

    // Each click toggles one label. For example, "one", "line", "one" puts RunOne back while Line
    // stays changed, so Set stays enabled.
    void setIsEnabledOnlyWhileSomethingDiffers_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing toggled") << QStringList() << false;
        QTest::newRow("one toggle") << QStringList{"beep"} << true;
        QTest::newRow("toggled twice") << QStringList{"one", "one"} << false;
        QTest::newRow("one back, one still changed") << QStringList{"one", "line", "one"} << true;
        QTest::newRow("all back") << QStringList{"line", "beep", "beep", "line"} << false;
    }

    void setIsEnabledOnlyWhileSomethingDiffers()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, enabled);
        TfrmOption window(OwnerFrame{});
        window.show();
        // Nothing differs when the window opens, so Set starts disabled.
        QVERIFY(!window.btnSet_E->isEnabled());
        for (const QString &name : clicks)
            QTest::mouseClick(LabelOf(window, name), Qt::LeftButton);
        QCOMPARE(window.btnSet_E->isEnabled(), enabled);
        // The Set buttons on both language pages follow the same state, including the hidden one.
        QCOMPARE(window.btnSet_R->isEnabled(), enabled);
        // The options themselves wait for Set.
        QVERIFY(AllOn());
    }

    void toggleHints_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("hintOn");   // what a click sets while the option is on
        QTest::addColumn<QString>("hintOff");
        QTest::newRow("RunOne") << int(English) << "one" << true << " click here to set  “NO” " << " click here to set  “YES” ";
        QTest::newRow("Beep off") << int(English) << "beep" << false << " click here to set  “NO” " << " click here to set  “YES” ";
        QTest::newRow("Line, Russian") << int(Russian) << "line" << true << " нажмите здесь, чтобы установить  “НЕТ” "
                                       << " нажмите здесь, чтобы установить  “ДА” ";
    }

    void toggleHints()
    {
        QFETCH(int, language);
        QFETCH(QString, label);
        QFETCH(bool, on);
        QFETCH(QString, hintOn);
        QFETCH(QString, hintOff);
        LanguageSwitch::Instance().SetLanguage(language);
        // Only the named option takes `on` and the others stay on. For example, "beep" with false
        // gives (true, false, true).
        SetOptions(label == QLatin1String("one") ? on : true, label == QLatin1String("beep") ? on : true,
                   label == QLatin1String("line") ? on : true);
        TfrmOption window(OwnerFrame{});
        window.show();
        TKavoLabel *toggle = LabelOf(window, label);
        QLabel *image = ImageOf(window, label);
        QCOMPARE(toggle->toolTip(), on ? hintOn : hintOff);
        // ImageIcons index 1 is the "on" picture and index 0 is the "off" picture.
        QCOMPARE(Picture(image->pixmap()), Picture(window.ImageIcons.at(on ? 1 : 0)));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->toolTip(), on ? hintOff : hintOn);
        QCOMPARE(Picture(image->pixmap()), Picture(window.ImageIcons.at(on ? 0 : 1)));
        // Guards against identical icons, which would make the picture comparisons above pass
        // trivially.
        QVERIFY(Picture(window.ImageIcons.at(0)) != Picture(window.ImageIcons.at(1)));
        // Clicks on the images do nothing.
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(toggle->toolTip(), on ? hintOff : hintOn);
    }

    void sizeAndTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("setCaption");
        QTest::newRow("English") << int(English) << 292 << "Settings option" << "Set";
        QTest::newRow("Russian") << int(Russian) << 383 << "Настройка параметров" << "Установить";
    }

    void sizeAndTexts()
    {
        QFETCH(int, language);
        QFETCH(int, width);
        QFETCH(QString, caption);
        QFETCH(QString, setCaption);
        LanguageSwitch::Instance().SetLanguage(language);
        TfrmOption window(OwnerFrame{});
        window.show();
        // A border allowance is added only when BorderExtra is positive, so a negative value
        // leaves the expected width as given.
        QCOMPARE(window.width(), width + qMax(0, BorderExtra()));
        QCOMPARE(window.captionText(), caption);
        // The Notebook page index is expected to equal the language value, one page per language.
        QCOMPARE(window.Notebook->currentIndex(), language);
        TKavoBitBtn *set = language == Russian ? window.btnSet_R : window.btnSet_E;
        QCOMPARE(set->text(), setCaption);
        QCOMPARE(set->width(), language == Russian ? 105 : 75);
        // Right-aligned on their page, inside the window.
        QVERIFY(set->mapTo(&window, QPoint(0, 0)).x() > window.width() / 3);
        // The button's geometry, moved into window coordinates, must lie wholly inside the window.
        QVERIFY(window.rect().contains(set->geometry().translated(set->mapTo(&window, QPoint(0, 0)) - set->pos())));
    }

    void setSavesAllThreeOptions()
    {
        Scratch scratch;
        // The file holds only Language and RunOne, with CRLF line ends. After Set, the existing
        // keys must survive and Beep and Line must be added.
        const QString ini = QString::fromStdString(scratch.Write("Quillet.ini", "[Parameters]\r\nLanguage=1\r\nRunOne=1\r\n"));
        SetSettingsFile(ini);
        WhenOptionsOpen([](TfrmOption *window) {
            QTest::mouseClick(window->lblBeep, Qt::LeftButton);
            QTest::mouseClick(window->btnSet_E, Qt::LeftButton);
        });
        // True means the window closed through Set.
        QVERIFY(ShowOptions(nullptr));
        QCOMPARE(Settings::Instance().options(), (Options{true, false, true}));
        const QByteArray text = ReadAll(ini);
        QVERIFY(text.contains("Language=1"));
        QVERIFY(text.contains("RunOne=1"));
        QVERIFY(text.contains("Beep=0"));
        QVERIFY(text.contains("Line=1"));
    }

    // "More kinds" is off until chosen, and saved with the others once it is.
    void setSavesMoreKinds()
    {
        Scratch scratch;
        const QString ini = QString::fromStdString(scratch.Write("Quillet.ini", "[Parameters]\nRunOne=1\n"));
        SetSettingsFile(ini);
        QVERIFY(!Settings::Instance().MoreKinds());
        WhenOptionsOpen([](TfrmOption *window) {
            QCOMPARE(window->imgMoreKinds->pixmap().toImage(), Picture(window->ImageIcons.at(0)));
            QCOMPARE(window->lblMoreKinds->text(), QStringLiteral("More kinds"));
            QTest::mouseClick(window->lblMoreKinds, Qt::LeftButton);
            QCOMPARE(window->imgMoreKinds->pixmap().toImage(), Picture(window->ImageIcons.at(1)));
            QTest::mouseClick(window->btnSet_E, Qt::LeftButton);
        });
        QVERIFY(ShowOptions(nullptr));
        QVERIFY(Settings::Instance().MoreKinds());
        QVERIFY(ReadAll(ini).contains("MoreKinds=1"));
        // cleanup does not reset the options, so MoreKinds is turned back off here for the tests
        // that follow.
        Settings::Instance().setOptions(Options{});
    }

    void closeAndEscapeChangeNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Close") << false;
        QTest::newRow("Esc") << true;
    }

    void closeAndEscapeChangeNothing()
    {
        QFETCH(bool, escape);
        Scratch scratch;
        // Only a path is built and no file is created. The file still being absent at the end
        // shows that nothing was written.
        const QString ini = QString::fromStdString(scratch.Path("Quillet.ini"));
        SetSettingsFile(ini);
        WhenOptionsOpen([escape](TfrmOption *window) {
            QTest::mouseClick(window->lblOne, Qt::LeftButton);
            QTest::mouseClick(window->lblLine, Qt::LeftButton);
            if (escape) {
                // The window must be active for the Esc key press to reach it.
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window));
                QTest::keyClick(window->lblOne, Qt::Key_Escape);
            } else {
                QTest::mouseClick(window->btnNo_E, Qt::LeftButton);
            }
            QVERIFY(!window->isVisible());
        });
        // False means the window closed without Set.
        QVERIFY(!ShowOptions(nullptr));
        QVERIFY(AllOn());
        QVERIFY(!QFile::exists(ini));
    }

    // The save's failure goes on to the failure handler; the window is gone by then
    // and the options are the ones the file still holds.
    void failedSave()
    {
        Scratch scratch;
        const std::string folder = scratch.MakeFolder("locked");
        SetSettingsFile(QString::fromStdString(folder + "/Quillet.ini"));
        ::chmod(folder.c_str(), 0555);
        {
            // Root ignores the folder's mode bits, so the save is attempted inside this
            // unprivileged scope.
            AsUnprivilegedUser unprivileged;
            WhenOptionsOpen([](TfrmOption *window) {
                QTest::mouseClick(window->lblLine, Qt::LeftButton);
                QTest::mouseClick(window->btnSet_E, Qt::LeftButton);
            });
            QVERIFY_THROWS_EXCEPTION(IniFileError, ShowOptions(nullptr));
        }
        ::chmod(folder.c_str(), 0755);
        QVERIFY(AllOn());
        // The exception must arrive only after the window is closed and destroyed, leaving no
        // modal or top-level options window behind.
        QVERIFY(!QApplication::activeModalWidget());
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TfrmOption *>(window));
    }
};

// QTEST_MAIN builds a QApplication, which the widget tests need.
QTEST_MAIN(TestOptionsWindow)
#include "tst_optionswindow.moc"
