// Pictures of the program's windows, in both languages, for a person to look at: each row
// of the table builds one window in a state worth seeing and saves its grab under the
// row's name. Nothing here checks a pixel; what each window does is checked by its own
// tests.

#include <QtTest>

#include <functional>

#include <QAbstractItemView>
#include <QAction>
#include <QPainter>

#include "core/chooser/ChooserTexts.h"
#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/chooser/ChooserFixture.h"
#include "tests/mainlist/ListFixture.h"
#include "tests/menus/DemoMenus.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"
#include "tests/support/WidgetPictures.h"
#include "tests/ui/KitDemoWindow.h"
#include "tests/viewer/ViewerFixture.h"
#include "ui/KavoBitBtn.h"
#include "ui/Hints.h"
#include "ui/KavoLabel.h"
#include "ui/WindowKit.h"
#include "ui/messages/KavoMessages.h"
#include "ui/messages/TfrmKavoMsg.h"
#include "windows/chooser/TfrmBrowseDir.h"
#include "windows/main/ImageListDrawing.h"
#include "windows/main/ListPopupMenu.h"
#include "windows/options/TfrmOption.h"
#include "windows/properties/TfrmProperties.h"
#include "windows/viewer/TfrmKavoViewImg.h"

using namespace quillet;
using namespace quillet::test;

namespace {

void Settle()
{
    // Five rounds of event processing let posted layout and paint events run before a grab.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Shows a window and saves its grab as `file`.
bool ShowAndSave(QWidget &window, const QString &file)
{
    window.show();
    // A window that is never exposed makes the row fail instead of saving a blank grab.
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    Settle();
    return SaveGrab(window, file);
}

// With "set" enabled: one option differs from the kept ones.
bool OptionsWindow(int, const QString &file)
{
    // The options are set before the window is built, so the window opens on these values.
    Settings::Instance().setOptions({true, false, true});
    TfrmOption window(OwnerFrame{});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // The click is sent after exposure so that it lands on a shown widget.
    QTest::mouseClick(window.lblLine, Qt::LeftButton);
    return SaveGrab(window, file);
}

bool PropertiesWindow(int, const QString &file)
{
    Scratch dir;
    const std::string picture = dir.Write("Holiday photo.png", PngBytes(1024, 768));
    // The scratch folder and its PNG of 1024 by 768 live until this function returns, which is
    // after the grab.
    TfrmProperties window(OwnerFrame{0, 0, 0, 0}, picture);
    return ShowAndSave(window, file);
}

bool ChooserWindow(int language, const QString &file)
{
    ChooserMachine machine;
    TfrmBrowseDir dialog(OwnerFrame{0, 0, 0, 0}, machine.Home("Pictures/Holidays"), 0,
                         FolderChooserTexts().copyPrompt[language], machine.sources);
    dialog.show();
    // The tree is read in the background: the picture shows it once it stands.
    if (!QTest::qWaitFor([&dialog] { return dialog.TreeShown(); }, 10000))
        return false;
    return ShowAndSave(dialog, file);
}

// The kit's demo window with the pointer over its buttons.
bool KitWindow(int, const QString &file)
{
    KitDemoWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // An enter event sent straight to each button makes it draw as hovered without moving the real
    // pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(window.btnClose, &enter);
    QCoreApplication::sendEvent(window.btnOk, &enter);
    return SaveGrab(window, file);
}

// The message window of a kind; kind 4 asks whether to exit.
std::function<bool(int, const QString &)> MessageWindow(int kind, const char *english, const char *russian)
{
    // The closure copies kind and both pointers; they point at string literals, which live for the
    // whole run.
    return [=](int language, const QString &file) {
        const QString text =
            english ? QString::fromUtf8(language == Russian ? russian : english) : ExitQuestionText(language);
        TfrmKavoMsg window(OwnerFrame{}, text, kind, false);
        return ShowAndSave(window, file);
    };
}

// The menu bar with its "Image" menu dropped down and an item under the pointer.
bool MainMenu(int, const QString &file)
{
    QWidget window;
    window.resize(420, 300);
    DemoMenus menus;
    menus.bar.setParent(&window);
    menus.bar.setGeometry(0, 0, 420, menus.bar.sizeHint().height());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // A dropped menu is a separate window that a grab of the main window leaves out, so bar and
    // menu are grabbed apart and joined below.
    menus.bar.setActiveAction(menus.images->menuAction());
    if (!QTest::qWaitFor([&] { return menus.images->isVisible(); }))
        return false;
    menus.images->setActiveAction(menus.Find(QStringLiteral("mnViewingWith")));
    QApplication::processEvents();
    const QImage bar = menus.bar.grab().toImage();
    const QImage menu = menus.images->grab().toImage();
    const QRect itemRect = menus.bar.actionGeometry(menus.images->menuAction());
    menus.images->hide();
    // The width covers the bar or the menu's right edge, whichever is further, plus 10: a bar 420
    // wide and a menu 200 wide under an item at x 60 give max(420, 260) + 10 = 430.
    QImage picture(std::max(bar.width(), itemRect.left() + menu.width()) + 10, bar.height() + menu.height() + 10,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter canvas(&picture);
        canvas.drawImage(0, 0, bar);
        canvas.drawImage(itemRect.left(), bar.height(), menu);
    }
    return SavePicture(picture, file);
}

// The "File" menu alone, nothing selected.
bool FileMenu(int, const QString &file)
{
    DemoMenus menus;
    menus.file->popup(QPoint(0, 0));
    if (!QTest::qWaitFor([&] { return menus.file->isVisible(); }))
        return false;
    const bool saved = SaveGrab(*menus.file, file);
    // The menu is hidden after the grab so it does not stay open into the next row.
    menus.file->hide();
    return saved;
}

// Every menu picture, enlarged and at its size.
bool MenuPictures(int, const QString &file)
{
    // Each image has a cell 36 pixels wide plus a 4-pixel margin; the sheet is 40 pixels high.
    QImage sheet(MenuImageCount * 36 + 4, 40, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter canvas(&sheet);
        for (int index = 0; index < MenuImageCount; ++index) {
            // The enlarged copy is scaled to 32 by 32 at the top of its cell.
            canvas.drawPixmap(4 + index * 36, 2, MenuImagePixmap(index).scaled(32, 32));
            // The second copy is drawn from y = 2 + 34 - 16 + 2 = 22, the bottom strip of the row
            // for an image 16 pixels high.
            canvas.drawPixmap(12 + index * 36, 2 + 34 - 16 + 2, 0, 0, MenuImagePixmap(index));
        }
    }
    return SavePicture(sheet, file);
}

// A picture in folders with long names, for the viewer's caption and status line.
std::string HolidayPicture(const Scratch &scratch, const std::string &name, const QByteArray &bytes)
{
    // The outer folder is made first because the inner one is created inside it.
    scratch.MakeFolder("holiday pictures");
    scratch.MakeFolder("holiday pictures/summer at the lake");
    return scratch.Write("holiday pictures/summer at the lake/" + name, bytes);
}

// The viewer with a small picture, and with a large one dragged to show another part.
bool ViewerSmall(int, const QString &file)
{
    Scratch scratch;
    const std::string small = HolidayPicture(scratch, "small.png", PictureBytes(120, 70));
    TfrmKavoViewImg viewer;
    Show(viewer, small);
    return ShowAndSave(viewer, file);
}

bool ViewerLargeDragged(int, const QString &file)
{
    Scratch scratch;
    const std::string large = HolidayPicture(scratch, "large.png", PictureBytes(1200, 900));
    TfrmKavoViewImg viewer;
    Show(viewer, large);
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer))
        return false;
    // The large picture exceeds the window, so dragging it moves the view to another part.
    DragPicture(viewer, QPoint(50, 50), QPoint(-130, -90));
    return SaveGrab(viewer, file);
}

// The filter box closed on PNG.
bool FilterClosed(int, const QString &file)
{
    QWidget window;
    FilterComboBox *box = MakeFilterBox(&window);
    // The box leaves a 5-pixel margin on each side of the window: 5 + 200 + 5 = 210 and 5 + 24 + 5
    // = 34.
    box->setGeometry(5, 5, 200, 24);
    box->setCurrentIndex(6);
    window.resize(210, 34);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    return SaveGrab(*box, file);
}

// The filter box dropped down, PNG under the pointer.
bool FilterDropped(int, const QString &file)
{
    QWidget window;
    FilterComboBox *box = MakeFilterBox(&window);
    box->setGeometry(5, 5, 200, 24);
    window.resize(210, 34);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    box->showPopup();
    // The dropped list lives in its own top-level window, which is what gets grabbed.
    QWidget *popup = box->view()->window();
    if (!QTest::qWaitFor([&] { return popup->isVisible(); }))
        return false;
    // Setting the current index highlights row 6 as if the pointer were over it.
    box->view()->setCurrentIndex(box->model()->index(6, 0));
    QApplication::processEvents();
    const bool saved = SaveGrab(*popup, file);
    box->hidePopup();
    return saved;
}

// The list with its popup open over a selected row, an item under the pointer.
bool ListPopup(int, const QString &file)
{
    QWidget window;
    window.resize(410, 260);
    auto *list = new ImageListView(&window);
    list->setGeometry(5, 5, 400, 250);
    ApplyListDrawing(list);
    FillList(*list);
    QAction enabled;
    // The lookup hands back the same default-enabled action for every command, so each item draws
    // as enabled.
    ListPopupMenu menu(list, [&](CommandId) { return &enabled; });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    SelectRows(*list, {3});
    // The right press lands in the centre of the cell at row 3, column 3, the row just selected.
    const QPoint press = list->visualRect(list->Model().index(3, 3)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, press);
    if (!QTest::qWaitFor([&] { return menu.pmListView->isVisible(); }))
        return false;
    menu.pmListView->setActiveAction(menu.pmViewingWith);
    QApplication::processEvents();
    const QImage windowImage = window.grab().toImage();
    const QImage popupImage = menu.pmListView->grab().toImage();
    menu.pmListView->hide();
    // The popup is drawn 2 pixels right and below the press point in window coordinates, and the
    // picture grows to hold it with a 4-pixel margin.
    const QPoint popupAt = list->mapTo(&window, press) + QPoint(2, 2);
    QImage picture(std::max(windowImage.width(), popupAt.x() + popupImage.width()) + 4,
                   std::max(windowImage.height(), popupAt.y() + popupImage.height()) + 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter canvas(&picture);
        canvas.drawImage(0, 0, windowImage);
        canvas.drawImage(popupAt, popupImage);
    }
    return SavePicture(picture, file);
}

struct Sample {
    const char *name;  // the picture is "<name>-en.png" and "<name>-ru.png", or "<name>.png"
    std::function<bool(int language, const QString &file)> take;
    // When false, the sample gets a single row in English, named without a language suffix.
    bool inBothLanguages = true;
};

const std::vector<Sample> &Samples()
{
    // Built once on first call and shared by the data and test functions; the data table stores
    // only an index into it.
    static const std::vector<Sample> samples{
        {"filter-closed", FilterClosed},
        {"filter-dropped", FilterDropped},
        {"mainlist-popup", ListPopup},
        {"options", OptionsWindow},
        {"properties", PropertiesWindow},
        {"chooser", ChooserWindow},
        {"kit-window", KitWindow},
        {"message-kind0",
         MessageWindow(0, "If you want to see more information, \r please select the item(s) and click \r the right mouse button",
                       "Если вы хотите увидеть больше информации, \r пожалуйста выберите элемент(ы) и \r нажмите правую кнопку мыши")},
        {"message-kind1",
         MessageWindow(1, "Exception condition: quillet::IniFileError\r\n\r\nPlease call me up: +1-(202)-555-0143",
                       "Exception condition: quillet::IniFileError\r\n\r\nPlease call me up: +1-(202)-555-0143")},
        {"message-kind3", MessageWindow(3, "Do you want to copy 3 files?", "Вы хотите скопировать 3 файла?")},
        {"message-kind4", MessageWindow(4, nullptr, nullptr)},
        {"viewer-small", ViewerSmall},
        {"viewer-large-dragged", ViewerLargeDragged},
        {"menus-main-menu", MainMenu},
        {"menus-file-menu", FileMenu},
        {"menus-images", MenuPictures, false},
    };
    return samples;
}

}  // namespace

class TestGallery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No desktop bus here: our own windows are the ones that show.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Both environment changes are made before any window is built.
        qputenv("XDG_RUNTIME_DIR", "/nonexistent");
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillet"));
        InstallTooltipStyle();
    }
    // The language is reset after each row, so a Russian row never carries into the next one.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    void pictures_data()
    {
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("language");
        // Row names follow the sample: "options-en" and "options-ru", or plain "menus-images" for
        // a sample shown in one language.
        for (int index = 0; index < int(Samples().size()); ++index) {
            const Sample &sample = Samples()[std::size_t(index)];
            if (!sample.inBothLanguages) {
                QTest::addRow("%s", sample.name) << index << int(English);
                continue;
            }
            for (const auto &[language, suffix] : {std::pair{int(English), "en"}, std::pair{int(Russian), "ru"}})
                QTest::addRow("%s-%s", sample.name, suffix) << index << language;
        }
    }
    void pictures()
    {
        QFETCH(int, sample);
        QFETCH(int, language);
        LanguageSwitch::Instance().SetLanguage(language);
        // The data tag becomes the file name, such as "chooser-ru.png".
        const QString file = QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png");
        // On failure the message names the picture that was not saved.
        QVERIFY2(Samples()[std::size_t(sample)].take(language, file), qPrintable(file));
    }
};

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
