#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <fstream>
#include <map>
#include <memory>
#include <sys/stat.h>

#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/support/TestFiles.h"
#include "platform/volumes/MountWatcher.h"
#include "ui/Hints.h"
#include "ui/WindowKit.h"
#include "ui/drives/KavoDriveBox.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/tree/KavoTreeView.h"
#include "windows/about/TfrmAbout.h"
#include "windows/keyboard/TfrmK_B_D.h"
#include "windows/main/ImageListView.h"
#include "windows/main/SortArrows.h"
#include "windows/mainwindow/TfrmQuillet.h"
#include "windows/viewer/QuickViewToggle.h"
#include "windows/viewer/TfrmKavoViewImg.h"
#include "tests/support/WidgetPictures.h"

using namespace quillet;
using namespace quillet::test;

namespace {

struct Fixture {
    const char *name;
    QByteArray bytes;
};

QStringList NamesInOrder(const ImageListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row, ImageListModel::NameColumn)).toString();
    return names;
}

bool Enabled(const TfrmQuillet &window, const char *command)
{
    return window.Command(QString::fromLatin1(command))->isEnabled();
}

// A home folder on "/" and volumes mounted and unmounted by rewriting a mount table.
struct FixtureMachine {
    Scratch dir;
    VolumeSources sources;

    FixtureMachine()
    {
        sources.MountTable = dir.Path("mountinfo");
        sources.HomeFolder = dir.MakeFolder("home");
        sources.LabelFolder = dir.MakeFolder("labels");
        for (const char *name : {"home/Pictures", "usb", "usb/Photos", "disc", "disc/Covers"})
            dir.MakeFolder(name);
        Mount({});
    }
    void Mount(std::initializer_list<const char *> names) const
    {
        static const std::map<std::string, std::string> volumes{
            {"usb", "8:17 / %s rw - ext4 /dev/sdb1 rw\n"},
            {"disc", "11:0 / %s ro - iso9660 /dev/sr0 ro\n"},
        };
        std::string text = "1 0 254:0 / / rw - ext4 /dev/vda rw\n";
        int id = 1;
        for (const char *name : names) {
            const std::string &line = volumes.at(name);
            const std::size_t at = line.find("%s");
            text += std::to_string(++id) + " 1 " + line.substr(0, at) + dir.Path(name) + line.substr(at + 2);
        }
        std::ofstream(sources.MountTable, std::ios::trunc) << text;
    }
};

int ItemOfRoot(const KavoDriveBox &box, const std::string &root)
{
    for (int item = 0; item < int(box.Drives().size()); ++item) {
        if (box.Drives()[std::size_t(item)].RootPath == root)
            return item;
    }
    return -1;
}

// Runs trigger; answers the modal window it opens (recording its class) by closing it.
QString ModalWindowOpenedBy(const std::function<void()> &trigger)
{
    QString opened;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (opened.isEmpty()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            }
        }
    });
    poll.start();
    trigger();
    return opened;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> home_;
    std::unique_ptr<TfrmQuillet> window_;

    // Makes a folder of files under the home folder, rebuilds the tree and selects it.
    void OpenFolder(const std::string &name, const std::vector<Fixture> &files = {})
    {
        if (!QFileInfo::exists(QString::fromStdString(home_->Path(name)))) {
            home_->MakeFolder(name);
            for (const Fixture &file : files)
                home_->Write(name + "/" + file.name, file.bytes);
        }
        SelectFolder(name, true);
    }

    void SelectFolder(const std::string &name, bool rebuild)
    {
        TKavoTreeView *tree = window_->TreeView();
        if (rebuild)
            window_->ShowDriveTree(home_->Path());
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QVERIFY(root && root->childCount() > 0);
        QTreeWidgetItem *node = TKavoTreeView::FindSiblingByName(root->child(0), QString::fromStdString(name));
        QVERIFY(node);
        tree->setCurrentItem(node);
    }

    const ImageListModel &Model() const { return window_->ListView()->Model(); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        home_ = std::make_unique<Scratch>();
        home_->Write("top.png", PngBytes(10, 10));
        SetSettingsFile(QString::fromStdString(home_->Path("Quillet.ini")));
        LanguageSwitch::Instance().SetLanguage(English);
        VolumeSources sources;
        sources.HomeFolder = home_->Path();
        window_ = std::make_unique<TfrmQuillet>(sources);
        QVERIFY(!window_->WindowActivated());
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTRY_VERIFY(window_->WindowActivated());
    }

    void firstActivationLoadsTheHomeFolder()
    {
        // The home folder's root is selected, bold, and its one image listed.
        QCOMPARE(QString::fromStdString(window_->CurrentFolder()), QString::fromStdString(home_->Path()));
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(window_->TotalLabel()->text(), QStringLiteral("1"));
        QVERIFY(window_->TreeView()->CurrentNode());
        QVERIFY(window_->TreeView()->CurrentNode()->font(0).bold());
    }

    void loadRowsAndCommands_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("sortingEnabled");
        QTest::addColumn<quint64>("groupNone");  // GroupCounts[0]: every file seen after a complete load

        QTest::newRow("empty folder") << "empty" << 0 << 0 << "0" << false << quint64(0);
        QTest::newRow("one image") << "one" << 0 << 1 << "1" << false << quint64(1);
        QTest::newRow("three images and a text") << "mixed" << 0 << 3 << "3" << true << quint64(4);
        QTest::newRow("filter without a match") << "mixed" << 3 << 0 << "0" << false << quint64(0);
        QTest::newRow("filter with one match") << "mixed" << 6 << 1 << "1" << false << quint64(4);
    }

    void loadRowsAndCommands()
    {
        QFETCH(QString, folder);
        QFETCH(int, filter);
        QFETCH(int, rows);
        QFETCH(QString, total);
        QFETCH(bool, sortingEnabled);
        QFETCH(quint64, groupNone);

        window_->FilterBox()->setCurrentIndex(0);
        if (folder == "one")
            OpenFolder("one", {{"only.gif", GifBytes(5, 5)}});
        else if (folder == "mixed")
            OpenFolder("mixed", {{"a.png", PngBytes(3, 4)}, {"b.bmp", BmpBytes(7, 8)}, {"c.ico", IcoBytes(16, 16)},
                                 {"notes.txt", "text"}});
        else
            OpenFolder(folder.toStdString());
        window_->FilterBox()->setCurrentIndex(filter);

        QCOMPARE(Model().rowCount(), rows);
        QCOMPARE(window_->TotalLabel()->text(), total);
        QCOMPARE(window_->GroupCounts()[igNone], groupNone);
        QCOMPARE(Enabled(*window_, "mnSelectAll"), rows >= 1);
        for (const char *command : {"mnSort_Ext", "mnSort_Width", "mnSort_Height", "mnSort_Name", "mnUnsorted",
                                    "mnSort_Reverse"})
            QCOMPARE(Enabled(*window_, command), sortingEnabled);
        // Nothing is selected after a load: no file commands, no current file.
        QCOMPARE(Enabled(*window_, "mnCopyFile"), false);
        window_->UpdateSelectedFile();
        QVERIFY(window_->CurrentFile().empty());
        if (rows < 2)
            QCOMPARE(Model().Sort().SortKey, std::uint8_t(skUnsorted));
        QVERIFY(window_->CurrentFolder().ends_with('/'));
        window_->FilterBox()->setCurrentIndex(0);
    }

    void filesThatCannotBeReadStillGetTheirRows()
    {
        home_->MakeFolder("damaged");
        home_->Write("damaged/broken.jpg", "no picture here");
        home_->Write("damaged/locked.png", PngBytes(40, 30));
        home_->Write("damaged/fine.gif", GifBytes(12, 13));
        QCOMPARE(::chmod(home_->Path("damaged/locked.png").c_str(), 0), 0);
        {
            AsUnprivilegedUser unprivileged;
            SelectFolder("damaged", true);
        }
        QCOMPARE(Model().rowCount(), 3);
        QCOMPARE(window_->SizeClassCounts()[scUnknown], quint64(2));
        QCOMPARE(window_->GroupCounts()[igGif], quint64(1));
        QCOMPARE(window_->GroupCounts()[igNone], quint64(3));  // files seen, the load went on
        for (int row = 0; row < Model().rowCount(); ++row) {
            const ImageRow &image = Model().Row(row);
            if (image.Path.ends_with("fine.gif"))
                QCOMPARE(image.Size.Width, 12u);
            else
                QCOMPARE(image.Size.Width, 0u);
        }
    }

    void progressWindowAboveSixtySixFiles_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("progressShown");
        QTest::newRow("66 files") << 66 << false;
        QTest::newRow("67 files") << 67 << true;
    }

    void progressWindowAboveSixtySixFiles()
    {
        QFETCH(int, files);
        QFETCH(bool, progressShown);
        const std::string folder = "many" + std::to_string(files);
        std::vector<Fixture> fixtures;
        std::vector<std::string> names;
        for (int i = 0; i < files; ++i)
            names.push_back("image" + std::to_string(i) + ".gif");
        for (const std::string &name : names)
            fixtures.push_back({name.c_str(), GifBytes(2, 2)});
        home_->MakeFolder(folder);
        for (const Fixture &file : fixtures)
            home_->Write(folder + "/" + file.name, file.bytes);
        window_->ShowDriveTree(home_->Path());

        // The progress window lets events run while it is open; without it the load
        // runs through and the check sees the window closed.
        bool sawProgress = false;
        QTimer::singleShot(0, this, [&sawProgress] { sawProgress = ProgressOpen(); });
        SelectFolder(folder, false);
        QTRY_VERIFY(!ProgressOpen());
        QCoreApplication::processEvents();
        QCOMPARE(sawProgress, progressShown);
        QCOMPARE(Model().rowCount(), files);
        QCOMPARE(window_->TotalLabel()->text(), QString::number(files));
        QVERIFY(window_->isEnabled());
    }

    void filterChangeKeepsTheArrowButShowsTheListingOrder()
    {
        OpenFolder("heights", {{"a.png", PngBytes(5, 30)}, {"b.png", PngBytes(5, 10)}, {"c.png", PngBytes(5, 20)},
                               {"d.gif", GifBytes(5, 5)}});
        const QStringList listing = NamesInOrder(Model());
        window_->Command(QStringLiteral("mnSort_Height"))->trigger();
        QCOMPARE(NamesInOrder(Model()), QStringList({"d", "b", "c", "a"}));
        QVERIFY(Enabled(*window_, "mnUnsorted"));

        window_->FilterBox()->setCurrentIndex(6);  // PNG only
        QCOMPARE(Model().Sort().SortKey, std::uint8_t(skHeight));
        QVERIFY(!Model().headerData(ImageListModel::HeightColumn, Qt::Horizontal, SortArrowRole).isNull());
        QStringList pngListing = listing;
        pngListing.removeAll(QStringLiteral("d"));
        QCOMPARE(NamesInOrder(Model()), pngListing);

        // The reload keeps the listing order as well.
        window_->Command(QStringLiteral("mnReload"))->trigger();
        QCOMPARE(NamesInOrder(Model()), pngListing);
        window_->FilterBox()->setCurrentIndex(0);
    }

    void folderChangeSortsAgain()
    {
        home_->MakeFolder("first");
        home_->Write("first/x.png", PngBytes(300, 1));
        home_->Write("first/y.png", PngBytes(20, 1));
        home_->MakeFolder("second");
        home_->Write("second/m.png", PngBytes(9, 1));
        home_->Write("second/n.png", PngBytes(4096, 1));
        home_->Write("second/o.png", PngBytes(255, 1));
        SelectFolder("first", true);
        window_->Command(QStringLiteral("mnSort_Width"))->trigger();
        window_->Command(QStringLiteral("mnSort_Reverse"))->trigger();
        QCOMPARE(NamesInOrder(Model()), QStringList({"x", "y"}));

        SelectFolder("second", false);
        QCOMPARE(QString::fromStdString(window_->CurrentFolder()), QString::fromStdString(home_->Path("second/")));
        QCOMPARE(NamesInOrder(Model()), QStringList({"n", "o", "m"}));
        QVERIFY(window_->TreeView()->CurrentNode()->font(0).bold());

        window_->Command(QStringLiteral("mnUnsorted"))->trigger();
        QCOMPARE(Model().Sort().SortKey, std::uint8_t(skUnsorted));
        QVERIFY(!Enabled(*window_, "mnUnsorted"));
        QVERIFY(!Enabled(*window_, "mnSort_Reverse"));
    }

    void selectionDrivesTheFileCommands()
    {
        OpenFolder("selection", {{"Photo.PnG", PngBytes(8, 8)}, {"other.gif", GifBytes(4, 4)}});
        ImageListView *list = window_->ListView();
        list->selectionModel()->select(Model().index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(window_->CommandStates().Properties);
        window_->UpdateSelectedFile();
        // The file as the file system spells it, not rebuilt from the upper-case caption.
        QCOMPARE(QString::fromStdString(window_->CurrentFile()),
                 QString::fromStdString(Model().FilePath(0)));

        window_->Command(QStringLiteral("mnSelectAll"))->trigger();
        QCOMPARE(list->SelectedCount(), std::size_t(2));
        QVERIFY(window_->CommandStates().CopyFile);
        QVERIFY(!window_->CommandStates().Properties);
        window_->UpdateSelectedFile();
        QVERIFY(window_->CurrentFile().empty());

        // Leaving one row of two selected allows the one-file commands again. The rows come
        // in the file system's order, which differs between file systems (tmpfs lists the
        // newest first).
        const int other = QString::fromStdString(Model().FilePath(0)).endsWith(QStringLiteral("other.gif")) ? 0 : 1;
        list->selectionModel()->select(Model().index(other, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QVERIFY(window_->CommandStates().Properties);
        window_->UpdateSelectedFile();
        QVERIFY(QString::fromStdString(window_->CurrentFile()).endsWith(QStringLiteral("Photo.PnG")));
    }

    void statusLineShowsHintsButNotTooltips()
    {
        QStackedWidget *pages = window_->StatusBarPages();
        QAction *selectAll = window_->Command(QStringLiteral("mnSelectAll"));
        selectAll->hover();
        QCOMPARE(pages->currentWidget(), static_cast<QWidget *>(window_->HintLabel()));
        QCOMPARE(window_->HintLabel()->text(), QStringLiteral("select all items"));

        // A toolbar button's hint is a tooltip only: the file count shows again.
        QWidget *exitButton = window_->findChild<QWidget *>(QStringLiteral("btnExit_E"));
        QVERIFY(exitButton);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), exitButton->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(exitButton, &enter);
        QVERIFY(pages->currentWidget() != window_->HintLabel());
        QVERIFY(!exitButton->toolTip().isEmpty());
    }

    void languageSwitchAndPictures()
    {
        OpenFolder("pictures", {{"sunset.png", PngBytes(1234, 768)}, {"icon.ico", IcoBytes(32, 32)},
                                {"logo.gif", GifBytes(120, 60)}, {"scan.bmp", BmpBytes(2480, 3508)},
                                {"photo.jpeg", JpegBytes(64, 48)}});
        window_->Command(QStringLiteral("mnSort_Name"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(test::SaveGrab(*window_, QStringLiteral("mainwindow-english.png")));

        window_->Command(QStringLiteral("mnRussian"))->trigger();
        QCOMPARE(LanguageIndex(), int(Russian));
        QCOMPARE(window_->ToolbarPages()->currentIndex(), 1);
        QVERIFY(Enabled(*window_, "mnEnglish"));
        QVERIFY(!Enabled(*window_, "mnRussian"));
        QCOMPARE(window_->Command(QStringLiteral("mnSort_Name"))->text(), QStringLiteral("по\u00A0Имени"));
        QCOMPARE(window_->FilterBox()->itemText(0), QStringLiteral("Все поддерживаемые файлы"));
        QCOMPARE(window_->captionText(), QStringLiteral("Информация о ширине и высоте изображений"));
        QSettings saved(QString::fromStdString(home_->Path("Quillet.ini")), QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Parameters/Language")).toInt(), 1);
        QCoreApplication::processEvents();
        QVERIFY(test::SaveGrab(*window_, QStringLiteral("mainwindow-russian.png")));

        window_->LanguageClick(English);
        QCOMPARE(window_->ToolbarPages()->currentIndex(), 0);
        QCOMPARE(window_->Command(QStringLiteral("mnSort_Name"))->text(), QStringLiteral("by Name"));
    }

    void quickViewFollowsTheSelection()
    {
        OpenFolder("quick", {{"a.png", PngBytes(30, 20)}, {"b.gif", GifBytes(7, 9)}, {"c.bmp", BmpBytes(5, 6)}});
        window_->FilterBox()->setCurrentIndex(0);
        TfrmKavoViewImg *viewer = window_->Viewer();
        QVERIFY(!viewer->isVisible());  // hidden until the toggle first shows a picture
        auto *english = window_->findChild<QToolButton *>(QStringLiteral("btnView_E"));
        auto *russian = window_->findChild<QToolButton *>(QStringLiteral("btnView_R"));
        QVERIFY(english && russian);

        // Down with nothing selected: the viewer opens on an empty field; the twin follows.
        english->click();
        QVERIFY(window_->QuickView()->IsOn());
        QVERIFY(russian->isChecked());
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->CurrentFile().empty());

        // The row that becomes selected shows, also when another row stays selected.
        QItemSelectionModel *selection = window_->ListView()->selectionModel();
        const auto select = [&](int row, QItemSelectionModel::SelectionFlags how) {
            selection->setCurrentIndex(Model().index(row, 0), how | QItemSelectionModel::Rows);
        };
        select(1, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(viewer->CurrentFile(), Model().FilePath(1));
        select(2, QItemSelectionModel::Select);
        QCOMPARE(viewer->CurrentFile(), Model().FilePath(2));
        // A deselection shows nothing new.
        selection->select(Model().index(2, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QCOMPARE(viewer->CurrentFile(), Model().FilePath(2));

        // A filter change and a folder change empty the viewer but leave it open.
        window_->FilterBox()->setCurrentIndex(6);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->CurrentFile().empty());
        window_->FilterBox()->setCurrentIndex(0);
        select(0, QItemSelectionModel::ClearAndSelect);
        QVERIFY(!viewer->CurrentFile().empty());
        OpenFolder("one", {{"only.gif", GifBytes(5, 5)}});
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->CurrentFile().empty());

        // Up hides it, and selections no longer reach it.
        russian->click();
        QVERIFY(!english->isChecked());
        QVERIFY(!viewer->isVisible());
        select(0, QItemSelectionModel::ClearAndSelect);
        QVERIFY(!viewer->isVisible());
        QVERIFY(viewer->CurrentFile().empty());

        // While the toggle is up, Ctrl+V's command is what opens a picture; it needs one row.
        QVERIFY(Enabled(*window_, "mnViewing"));
        window_->ListView()->clearSelection();
        QVERIFY(!Enabled(*window_, "mnViewing"));
    }

    void helpWindowsOpenOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("window");
        QTest::newRow("About command") << "mnAbout" << "quillet::TfrmAbout";
        QTest::newRow("F1") << "F1" << "quillet::TfrmAbout";
        QTest::newRow("F1 in the viewer") << "viewer F1" << "quillet::TfrmAbout";
        QTest::newRow("keyboard command") << "mnKeyboard" << "quillet::TfrmK_B_D";
    }

    void helpWindowsOpenOverTheMainWindow()
    {
        QFETCH(QString, how);
        QFETCH(QString, window);
        // Every window's F1, caption double click and "About..." come through the hook. (Runs
        // before the tests that make windows of their own: each main window sets the hook.)
        QVERIFY(AboutHook);
        // Keys reach the active window.
        QWidget *keyWindow = how == "viewer F1" ? static_cast<QWidget *>(window_->Viewer()) : window_.get();
        keyWindow->show();
        keyWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(keyWindow));
        const QString opened = ModalWindowOpenedBy([&] {
            if (how.endsWith("F1"))
                QTest::keyClick(keyWindow, Qt::Key_F1);
            else
                window_->Command(how)->trigger();
        });
        window_->Viewer()->hide();
        QCOMPARE(opened, window);
    }

    void driveBoxFollowsTheMountTable()
    {
        FixtureMachine machine;
        machine.Mount({"usb"});
        TfrmQuillet window(machine.sources);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(window.WindowActivated());
        const std::string home = machine.sources.HomeFolder + "/";
        const std::string usb = machine.dir.Path("usb") + "/";
        KavoDriveBox *box = window.DriveBox();
        QCOMPARE(window.CurrentFolder(), home);

        // Picking the USB volume builds its tree and lists its root.
        emit box->activated(ItemOfRoot(*box, usb));
        QCOMPARE(window.CurrentFolder(), usb);
        QCOMPARE(window.TreeView()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Photos"));

        // A volume that arrives before it shifts the items: the box keeps showing the USB
        // volume at its new place, and the tree stays as it is.
        machine.Mount({"disc", "usb"});
        window.Mounts()->Recheck();
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->ShownDriveIndex(), ItemOfRoot(*box, usb));
        QCOMPARE(box->currentIndex(), box->ShownDriveIndex());
        QCOMPARE(window.CurrentFolder(), usb);

        // The shown volume goes: the home drive shows, with its tree.
        machine.Mount({"disc"});
        window.Mounts()->Recheck();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->ShownDriveIndex(), ItemOfRoot(*box, home));
        QCOMPARE(window.CurrentFolder(), home);
        QCOMPARE(window.TreeView()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Pictures"));
    }

    void escapeAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no keeps the window") << false;
        QTest::newRow("yes closes it") << true;
    }

    void escapeAsksFirst()
    {
        QFETCH(bool, answer);
        VolumeSources sources;
        sources.HomeFolder = home_->Path("one");
        TfrmQuillet window(sources);
        int asked = 0;
        window.ExitQuestion = [&](QWidget *) {
            ++asked;
            return answer;
        };
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(asked, 1);
        if (answer) {
            QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 3000);
            QVERIFY(!window.WindowActivated());
        } else {
            QTest::qWait(700);  // longer than the fade
            QVERIFY(window.isVisible());
        }
    }

    void closingNeedsNoAnswer()
    {
        VolumeSources sources;
        sources.HomeFolder = home_->Path("one");
        TfrmQuillet window(sources);
        window.ExitQuestion = [](QWidget *) -> bool {
            QTest::qFail("the exit command must not ask", __FILE__, __LINE__);
            return false;
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QToolButton *>(QStringLiteral("btnView_E"))->click();
        QVERIFY(window.Viewer()->isVisible());
        window.Command(QStringLiteral("mnExit"))->trigger();
        QVERIFY(!window.Viewer()->isVisible());  // hidden first, while the window fades
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 3000);
    }

    void cleanupTestCase()
    {
        window_.reset();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
