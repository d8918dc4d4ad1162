/*
 * Checks that the program's windows ignore a dark desktop palette and keep their own light look.
 * Each window is built twice from the same maker: once under the program's WindowPalette and once
 * under a made-up dark palette. Both pictures are grabbed and must match pixel for pixel. A
 * separate test checks that WindowPalette sets every role in every colour group, differs from the
 * dark palette everywhere, and keeps readable contrast. The main-window test checks that the
 * status hint, the tree and all visible children stay light. initTestCase prepares a scratch home,
 * settings, language and fake volumes, and cleanup puts the saved palette back after each test
 * function.
 */
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <memory>

#include "core/ImageProbe.h"
#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/support/FakeMountTable.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WidgetPictures.h"
#include "ui/Look.h"
#include "ui/messages/KavoMessages.h"
#include "ui/messages/TfrmKavoMsg.h"
#include "platform/volumes/MountWatcher.h"
#include "ui/tree/KavoTreeView.h"
#include "windows/chooser/TfrmBrowseDir.h"
#include "windows/keyboard/TfrmK_B_D.h"
#include "windows/mainwindow/TfrmQuillet.h"
#include "windows/options/TfrmOption.h"
#include "windows/properties/TfrmProperties.h"
#include "windows/stats/TfrmStat.h"
#include "windows/viewer/TfrmKavoViewImg.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// What a dark desktop theme hands the program: light texts on dark faces and fields.
QPalette DarkThemePalette()
{
    // The same colours go into all three groups, so a window that reads the application palette in
    // any state, active, inactive or disabled, draws differently from its light picture.
    QPalette dark;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(group, QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(group, QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
        dark.setColor(group, QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        dark.setColor(group, QPalette::Mid, QColor(0x30, 0x30, 0x30));
        dark.setColor(group, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::Shadow, QColor(0x10, 0x10, 0x10));
        dark.setColor(group, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        dark.setColor(group, QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
        dark.setColor(group, QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::ToolTipText, QColor(0xEE, 0xEE, 0xEE));
    }
    return dark;
}

// The contrast ratio of two colours as the web's accessibility guidelines define it,
// 1 (none) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel in 0..1 is linearised (divided by 12.92 at or below
    // 0.03928, otherwise put through the power curve), then weighted 0.2126, 0.7152 and 0.0722 for
    // red, green and blue.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The argument order does not matter, because the brighter luminance always goes on top. For
    // white on black, (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that most pixels of a widget's grab have: its background.
QColor BackgroundOf(QWidget *widget)
{
    // Counts every pixel of the grab by its exact RGB value, text included, so the result is the
    // background only while the background covers more pixels than the glyphs.
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // mostCount starts at -1 so the first counted colour always wins the first comparison. The
    // strict > keeps the earlier colour on a tie, and which colour comes first depends on the
    // hash's iteration order.
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

}  // namespace

// Registers the maker type with the meta-type system so QTest::addColumn and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(WindowMaker)

class TestDarkTheme : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> home_;
    // The fake volume tree whose home Pictures folder and sources the chooser row hands to
    // TfrmBrowseDir. It is kept for the whole test case because that row's maker reaches it
    // through this.
    std::unique_ptr<FakeMountTable> machine_;
    // The application palette as it stood before any test changed it, taken in initTestCase and
    // put back by cleanup.
    QPalette systemPalette_;

    // Sets the application palette before the window is constructed, so the window meets it from
    // its first polish. It then shows the window, lets pending events run and grabs it. The window
    // is destroyed on return, so each call builds a fresh one from make and the light and dark
    // pictures never share a window.
    QImage PictureOf(const WindowMaker &make, const QPalette &applicationPalette)
    {
        QApplication::setPalette(applicationPalette);
        std::unique_ptr<QWidget> window = make();
        window->show();
        QCoreApplication::processEvents();
        // The chooser's tree is read on a job: both pictures show it standing.
        if (auto *chooser = qobject_cast<TfrmBrowseDir *>(window.get()))
            QTest::qWaitFor([chooser] { return chooser->TreeShown(); }, 10000);
        return window->grab().toImage();
    }

private slots:
    void initTestCase()
    {
        // A fixed locale keeps numbers and times in the windows formatted the same on every
        // machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        home_ = std::make_unique<Scratch>();
        // The one image the properties row opens, 64 by 48. It is written before the access-time
        // read below.
        home_->Write("photo.png", PngBytes(64, 48));
        // The properties window shows the access time: read the file once now, so that the
        // window's own reads leave it alone (relatime) and both pictures show the same time.
        ImageSize size;
        ProbeImageSize(home_->Path("photo.png"), size);
        // Keeps the settings this process reads and writes in the scratch folder.
        SetSettingsFile(QString::fromStdString(home_->Path("Quillet.ini")));
        LanguageSwitch::Instance().SetLanguage(English);
        // A single fake volume tree containing home/Pictures, where the chooser row starts.
        machine_ = std::make_unique<FakeMountTable>(std::initializer_list<const char *>{"home/Pictures"});
        systemPalette_ = QApplication::palette();
    }

    // Runs after every test function and every data row, so a failed comparison cannot leave the
    // dark palette set for the next one.
    void cleanup() { QApplication::setPalette(systemPalette_); }

    // WindowPalette must set each listed role explicitly in every group, so none falls back to the
    // desktop's value, and each colour must differ from the dark palette's, so a match cannot hide
    // a leak.
    void windowPaletteIsWholeInEveryGroup()
    {
        const QPalette palette = WindowPalette();
        const QPalette dark = DarkThemePalette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                    QPalette::Button, QPalette::ButtonText, QPalette::Highlight,
                                    QPalette::HighlightedText, QPalette::ToolTipBase, QPalette::ToolTipText}) {
                // The failure message prints the role's number to tell which role was left unset.
                QVERIFY2(palette.isBrushSet(group, role), qPrintable(QString::number(role)));
                QVERIFY(palette.color(group, role) != dark.color(group, role));
            }
        }
        // Tooltips use InfoBk, the same colour the main-window test expects for the tree's field.
        QCOMPARE(palette.color(QPalette::ToolTipBase), colours::InfoBk);
        // Enabled texts on their grounds read well; disabled ones are lighter but legible.
        QVERIFY(ContrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)) >= 7);
        QVERIFY(ContrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)) >= 7);
        // Highlighted text on the selection colour needs only 3:1, a lower bar than the 7:1 asked
        // of ordinary text on its ground.
        QVERIFY(ContrastRatio(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)) >= 3);
    }

    // Each window looks the same whatever palette the desktop gives the application.
    void windowsLookTheSameOnADarkTheme_data()
    {
        // Each row holds a factory rather than a window, because the test must build the window
        // twice, once per palette.
        QTest::addColumn<WindowMaker>("make");
        // Every field is -1 here, for the windows that take an owner frame. The message and
        // chooser rows pass zeros instead.
        const OwnerFrame noOwner{-1, -1, -1, -1};
        QTest::newRow("options") << WindowMaker([noOwner] { return std::make_unique<TfrmOption>(noOwner); });
        QTest::newRow("keyboard") << WindowMaker([noOwner] { return std::make_unique<TfrmK_B_D>(noOwner); });
        QTest::newRow("message") << WindowMaker([] {
            return std::make_unique<TfrmKavoMsg>(OwnerFrame{0, 0, 0, 0}, QStringLiteral("A notice"), mkInformation,
                                                 false);
        });
        QTest::newRow("statistics") << WindowMaker([noOwner] {
            ImageListTotals totals;
            // Fixed counts, so the statistics window shows the same numbers in both pictures.
            totals.GroupCounts = {7, 0, 3, 0, 0, 0, 4, 0, 0};
            totals.SizeClassCounts = {1, 2, 4, 0, 0, 0, 0, 0, 0};
            return std::make_unique<TfrmStat>(noOwner, smLoadedList, "/tmp/pictures/", totals, ScanResults{});
        });
        QTest::newRow("viewer") << WindowMaker([] { return std::make_unique<TfrmKavoViewImg>(); });
        // Captures this, so the maker reaches machine_ when it is called during the test rather
        // than when the row is added.
        QTest::newRow("chooser") << WindowMaker([this] {
            return std::make_unique<TfrmBrowseDir>(OwnerFrame{0, 0, 0, 0}, machine_->Home("Pictures"), 0,
                                                   QStringLiteral("Copy to"), machine_->sources);
        });
        // The path is copied into the maker, so the lambda holds its own string.
        const std::string photo = home_->Path("photo.png");
        QTest::newRow("properties") << WindowMaker([noOwner, photo] {
            return std::make_unique<TfrmProperties>(noOwner, photo);
        });
    }

    void windowsLookTheSameOnADarkTheme()
    {
        QFETCH(WindowMaker, make);
        // Light first, then dark. PictureOf sets the application palette each time, and cleanup
        // restores the system one afterwards.
        const QImage light = PictureOf(make, WindowPalette());
        const QImage dark = PictureOf(make, DarkThemePalette());
        // The sizes are compared first, so a layout difference fails with a clear message before
        // the pixel comparison.
        QCOMPARE(dark.size(), light.size());
        // Both pictures are saved only when they differ, named after the data row, so a failing
        // row leaves the two images behind to compare.
        if (dark != light) {
            light.save(PicturePath(QStringLiteral("darktheme-%1-light.png").arg(QTest::currentDataTag())));
            dark.save(PicturePath(QStringLiteral("darktheme-%1-dark.png").arg(QTest::currentDataTag())));
        }
        QVERIFY(dark == light);
    }

    // The main window on a dark theme: the status line keeps its blue on the light face,
    // the tree and the list their light fields.
    void mainWindowKeepsItsContrastOnADarkTheme()
    {
        // Set before the main window is built, as a desktop theme would be at start-up.
        QApplication::setPalette(DarkThemePalette());
        VolumeSources sources;
        sources.HomeFolder = home_->Path();
        TfrmQuillet window(sources);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Waits until the window has handled its own first activation, so the saved picture shows
        // the loaded state.
        QTRY_VERIFY(window.WindowActivated());
        QVERIFY(SaveGrab(window, QStringLiteral("mainwindow-dark-theme.png")));

        QLabel *hint = window.HintLabel();
        // Gives the label text, so the grab has glyphs over the background that is measured.
        hint->setText(QStringLiteral("Sort by name"));
        QCOMPARE(hint->palette().color(QPalette::WindowText), colours::Blue);
        // Measured from the grabbed pixels rather than from the palette, so the colour actually
        // drawn behind the blue text is what must reach 4.5:1.
        const QColor statusGround = BackgroundOf(hint);
        QVERIFY2(ContrastRatio(colours::Blue, statusGround) >= 4.5, qPrintable(statusGround.name()));

        const QColor treeGround = window.TreeView()->palette().color(QPalette::Base);
        QCOMPARE(treeGround, colours::InfoBk);
        QVERIFY(ContrastRatio(window.TreeView()->palette().color(QPalette::Text), treeGround) >= 7);
        // No control takes the theme's dark faces or fields.
        QStringList dark;
        // A lightness below 150 on the 0..255 scale counts as dark, in either the face (Window) or
        // the field (Base) role. Only visible widgets count, and each offender is listed by class
        // and object name in the failure message.
        for (QWidget *widget : window.findChildren<QWidget *>()) {
            if (widget->isVisible() && (widget->palette().color(QPalette::Window).lightness() < 150
                                        || widget->palette().color(QPalette::Base).lightness() < 150))
                dark << QString::fromLatin1(widget->metaObject()->className()) + ' ' + widget->objectName();
        }
        QVERIFY2(dark.isEmpty(), qPrintable(dark.join(", ")));
    }
};

// Creates the QApplication and runs the slots in declaration order, with cleanup after each
// function and each data row.
QTEST_MAIN(TestDarkTheme)
#include "tst_darktheme.moc"
