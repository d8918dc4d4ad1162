/*
 * Drives one shared main window through home loading, filtering, sorting, selection, the file
 * commands, the status hints, language switching, quick view, help windows, repainting, shortcuts
 * and the menu bar. Separate windows are built for the drive box, start places and the exit
 * behaviour. initTestCase creates a scratch home with one PNG, points settings at it, sets English
 * and shows the shared window. The slots then run in declaration order on that window, each
 * starting from the state the last one left. OpenFolder and SelectFolder make or pick folders
 * under the home, and Settle waits for the tree read and list load that such a change starts.
 * Event-filter helpers count paints or block activation, and ModalWindowOpenedBy closes whatever
 * modal window a trigger opens and reports its class.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <fstream>
#include <map>
#include <memory>
#include <sys/stat.h>

#include "core/about/KeyboardRows.h"
#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/support/FakeMountTable.h"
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
#include "core/jobs/Job.h"
#include "windows/viewer/QuickViewToggle.h"
#include "windows/viewer/TfrmKavoViewImg.h"
#include "tests/support/WidgetPictures.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// A file to write, given by its name and raw bytes. name is a borrowed C string, so the string it
// points to must outlive the fixture.
struct Fixture {
    const char *name;
    QByteArray bytes;
};

// Reads the name column of every row in model order, which is the order the list shows. In these
// tests the column holds names without extensions, as the expected lists such as d, b, c, a show.
QStringList NamesInOrder(const ImageListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row, ImageListModel::NameColumn)).toString();
    return names;
}

// True when the window's action for command is enabled.
bool Enabled(const TfrmQuillet &window, CommandId command) { return window.Command(command)->isEnabled(); }

// Returns the index of the drive-box item whose root path equals root exactly, or -1 if none does.
// Callers build root with its trailing slash, to match how the box stores it.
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
    // A timer polls every 20 ms because trigger blocks inside the modal window's own event loop,
    // and the timer fires within that loop. Only the first modal window seen is recorded. Its
    // reject is queued so it runs after the timer slot returns. If trigger opens no modal window,
    // the result stays empty.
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
    // Returns once the modal loop has ended through the queued reject. The timer stops when poll
    // goes out of scope.
    trigger();
    return opened;
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Counting starts at 0 and can be reset by the caller between measurements.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event, paints included, reach the widget, so the counter only
        // observes.
        return false;
    }
};

// Keeps activation from a window, as a desktop that does not activate new windows does.
class NoActivation : public QObject {
public:
    explicit NoActivation(QWidget *widget) { widget->installEventFilter(this); }
    int kept = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Any event other than the two activation kinds passes through untouched.
        if (event->type() != QEvent::ActivationChange && event->type() != QEvent::WindowActivate)
            return false;
        ++kept;
        // Returning true swallows the activation, so the window never sees it. kept records how
        // many were blocked.
        return true;
    }
};

}  // namespace

// Waits for the jobs of the window: the tree's reading, then the list load it starts.
bool WaitForJobs(TfrmQuillet &window)
{
    // Loops because a finished tree read starts a list load, so each round waits for whichever is
    // running. It allows up to 100 rounds and 20 seconds per wait. It returns true only when no
    // read runs and no load job exists, and false on a timeout or when the rounds run out.
    for (int round = 0; round < 100; ++round) {
        if (window.TreeView()->Reading()) {
            QSignalSpy ended(window.TreeView(), &TKavoTreeView::ReadingEnded);
            if (!ended.wait(20000))
                return false;
            // Goes round again, since the read's end may have started a load.
            continue;
        }
        Job *job = window.LoadJob();
        // With no read running and no load job, there is nothing left to wait for.
        if (!job)
            return true;
        QSignalSpy finished(job, &Job::finished);
        if (!finished.wait(20000))
            return false;
    }
    return false;
}

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> home_;
    // The shared main window, built in initTestCase and destroyed in cleanupTestCase. Most slots
    // act on it and leave it as the next one finds it.
    std::unique_ptr<TfrmQuillet> window_;

    // The tree stands and the list is loaded.
    void Settle() { QVERIFY(WaitForJobs(*window_)); }

    // Makes a folder of files under the home folder, rebuilds the tree and selects it.
    void OpenFolder(const std::string &name, const std::vector<Fixture> &files = {})
    {
        // Files are written only when the folder is new. A later call with the same name reuses
        // the folder as first written and ignores its files argument, as happens with "one" and
        // "quick", which several slots open.
        if (!QFileInfo::exists(QString::fromStdString(home_->Path(name)))) {
            home_->MakeFolder(name);
            for (const Fixture &file : files)
                home_->Write(name + "/" + file.name, file.bytes);
        }
        // Always rebuilds the tree, so a newly made folder appears in it.
        SelectFolder(name, true);
    }

    // With rebuild, the tree is read again from the home folder and waited for. Without it, the
    // folder must already be in the tree. The search looks among the siblings of the root's first
    // child, which are the folders directly under home.
    void SelectFolder(const std::string &name, bool rebuild)
    {
        TKavoTreeView *tree = window_->TreeView();
        if (rebuild) {
            window_->ShowDriveTree(home_->Path());
            Settle();
        }
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QVERIFY(root && root->childCount() > 0);
        QTreeWidgetItem *node = TKavoTreeView::FindSiblingByName(root->child(0), QString::fromStdString(name));
        QVERIFY(node);
        // Changing the current item starts the folder's list load, which Settle then waits for.
        tree->setCurrentItem(node);
        Settle();
    }

    void SetFilter(int index)
    {
        // A new filter index reloads the list, so the helper waits for that load.
        window_->FilterBox()->setCurrentIndex(index);
        Settle();
    }

    // The list view's model, read fresh on every call.
    const ImageListModel &Model() const { return window_->ListView()->Model(); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        home_ = std::make_unique<Scratch>();
        // top.png is the only image in home, and firstActivationLoadsTheHomeFolder expects it as
        // the single row.
        home_->Write("top.png", PngBytes(10, 10));
        SetSettingsFile(QString::fromStdString(home_->Path("Quillet.ini")));
        LanguageSwitch::Instance().SetLanguage(English);
        VolumeSources sources;
        sources.HomeFolder = home_->Path();
        window_ = std::make_unique<TfrmQuillet>(sources);
        // WindowActivated is still false right after construction. It becomes true only after show
        // and activation, which the QTRY_VERIFY below waits for.
        QVERIFY(!window_->WindowActivated());
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTRY_VERIFY(window_->WindowActivated());
        Settle();
    }

    void firstActivationLoadsTheHomeFolder()
    {
        // The home folder's root is selected, bold, and its one image listed.
        QCOMPARE(QString::fromStdString(window_->CurrentFolder()), QString::fromStdString(home_->Path()));
        QCOMPARE(Model().rowCount(), 1);
        QCOMPARE(window_->TotalLabel()->text(), QStringLiteral("1"));
        QVERIFY(window_->TreeView()->CurrentNode());
        QVERIFY(window_->TreeView()->CurrentNode()->font(0).bold());
        // The program's own top-level window (a normal window for the window manager),
        // still drawing its own frame.
        QCOMPARE(window_->windowType(), Qt::Window);
        QVERIFY(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    // The rows run in order on the shared window and share the folders they create. mixed holds
    // a.png, b.bmp, c.ico and notes.txt, so it lists 3 rows while GroupCounts[igNone] counts all 4
    // files. The sort commands are on only in the row with 3 rows.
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

        // Starts from filter 0, so each folder first loads with every supported file before the
        // row's own filter applies.
        SetFilter(0);
        if (folder == "one")
            OpenFolder("one", {{"only.gif", GifBytes(5, 5)}});
        else if (folder == "mixed")
            OpenFolder("mixed", {{"a.png", PngBytes(3, 4)}, {"b.bmp", BmpBytes(7, 8)}, {"c.ico", IcoBytes(16, 16)},
                                 {"notes.txt", "text"}});
        else
            OpenFolder(folder.toStdString());
        SetFilter(filter);

        QCOMPARE(Model().rowCount(), rows);
        QCOMPARE(window_->TotalLabel()->text(), total);
        QCOMPARE(window_->GroupCounts()[igNone], groupNone);
        // Select All needs at least one row. The six sort commands follow the row's
        // sortingEnabled.
        QCOMPARE(Enabled(*window_, CommandId::SelectAll), rows >= 1);
        for (const CommandId command : {CommandId::SortExt, CommandId::SortWidth, CommandId::SortHeight,
                                        CommandId::SortName, CommandId::Unsorted, CommandId::SortReverse})
            QCOMPARE(Enabled(*window_, command), sortingEnabled);
        // Nothing is selected after a load: no file commands, no current file.
        QCOMPARE(Enabled(*window_, CommandId::CopyFile), false);
        // The current file is refreshed explicitly before it is read.
        window_->UpdateSelectedFile();
        QVERIFY(window_->CurrentFile().empty());
        // With fewer than two rows, the sort must be reset to unsorted.
        if (rows < 2)
            QCOMPARE(Model().Sort().SortKey, std::uint8_t(skUnsorted));
        // The current folder is kept with its trailing slash.
        QVERIFY(window_->CurrentFolder().ends_with('/'));
        // Filter 0 again for the next row and the slots that follow.
        SetFilter(0);
    }

    // "More kinds" adds an item per newer kind to the filter box and the newer files to
    // "All Supported Files", at once; off again, both go and a chosen newer kind gives
    // way to item 0.
    void moreKindsOption()
    {
        SetFilter(0);
        OpenFolder("newer", {{"a.png", PngBytes(3, 4)}, {"b.webp", QByteArray("RIFF\x1a\0\0\0WEBPVP8L\x0d\0\0\0\x2f\x09\xc0\x01\0", 25)},
                             {"c.svg", "<svg width='20' height='10'/>"}, {"d.tiff", "II*\0"}});
        // Before the option is on, the box has its 9 base items and only the PNG of the four files
        // is listed.
        QCOMPARE(window_->FilterBox()->count(), 9);
        QCOMPARE(Model().rowCount(), 1);
        const auto setMoreKinds = [](bool on) {
            Options options = Settings::Instance().options();
            options.MoreKinds = on;
            Settings::Instance().setOptions(options);
        };
        // The guard turns the option off again even when a check fails and the slot returns early,
        // so later slots see the default.
        const auto restore = qScopeGuard([&] { setMoreKinds(false); });
        setMoreKinds(true);
        Settle();
        // Nine base items plus six added, 15 in all. Item 14, the last one, carries igSvg.
        QCOMPARE(window_->FilterBox()->count(), 15);
        QCOMPARE(window_->FilterBox()->itemData(14).toInt(), int(igSvg));
        QCOMPARE(Model().rowCount(), 4);
        QCOMPARE(window_->TotalLabel()->text(), QStringLiteral("4"));
        QCOMPARE(window_->GroupCounts()[igWebp], quint64(1));
        QCOMPARE(window_->GroupCounts()[igTiff], quint64(1));
        SetFilter(igSvg);
        QCOMPARE(Model().rowCount(), 1);
        // The SVG's size comes from its width and height attributes, 20 by 10.
        QCOMPARE(Model().Row(0).Size, (ImageSize{20, 10, false}));
        setMoreKinds(false);
        Settle();
        QCOMPARE(window_->FilterBox()->count(), 9);
        // The chosen SVG item is gone, so the box falls back to item 0 and the list shows the PNG
        // alone again.
        QCOMPARE(window_->FilterBox()->currentIndex(), 0);
        QCOMPARE(Model().rowCount(), 1);
    }

    void filesThatCannotBeReadStillGetTheirRows()
    {
        home_->MakeFolder("damaged");
        home_->Write("damaged/broken.jpg", "no picture here");
        home_->Write("damaged/locked.png", PngBytes(40, 30));
        home_->Write("damaged/fine.gif", GifBytes(12, 13));
        // Mode 0 removes every permission on locked.png. The folder is then read without
        // privileges, inside the braces, so the lock applies to the load.
        QCOMPARE(::chmod(home_->Path("damaged/locked.png").c_str(), 0), 0);
        {
            AsUnprivilegedUser unprivileged;
            SelectFolder("damaged", true);
        }
        QCOMPARE(Model().rowCount(), 3);
        // broken.jpg and locked.png have unknown size, and fine.gif is the only file counted as a
        // GIF.
        QCOMPARE(window_->SizeClassCounts()[scUnknown], quint64(2));
        QCOMPARE(window_->GroupCounts()[igGif], quint64(1));
        QCOMPARE(window_->GroupCounts()[igNone], quint64(3));  // files seen, the load went on
        // Only fine.gif has a real width, 12. Both unreadable rows keep width 0 and are still
        // listed.
        for (int row = 0; row < Model().rowCount(); ++row) {
            const ImageRow &image = Model().Row(row);
            if (image.Name == "fine.gif")
                QCOMPARE(image.Size.Width, 12u);
            else
                QCOMPARE(image.Size.Width, 0u);
        }
    }

    void progressWindowAboveSixtySixFiles_data()
    {
        // 66 is the largest count without a progress window, and 67 the smallest with one.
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
        // names is filled completely before fixtures takes pointers into it, so no later push_back
        // moves the strings those pointers refer to.
        std::vector<Fixture> fixtures;
        std::vector<std::string> names;
        for (int i = 0; i < files; ++i)
            names.push_back("image" + std::to_string(i) + ".gif");
        for (const std::string &name : names)
            fixtures.push_back({name.c_str(), GifBytes(2, 2)});
        home_->MakeFolder(folder);
        for (const Fixture &file : fixtures)
            home_->Write(folder + "/" + file.name, file.bytes);
        // The tree is rebuilt once here so the new folder is in it. SelectFolder then runs without
        // rebuild, so only the list load happens while rowsInserted is watched.
        window_->ShowDriveTree(home_->Path());
        Settle();

        // The progress window opens over the main window once the listing counted the
        // files; the rows come while it is open.
        bool sawProgress = false;
        // At each batch of inserted rows, checks whether a progress window is open over the main
        // window. One open window during any batch sets sawProgress.
        connect(window_->ListView()->model(), &QAbstractItemModel::rowsInserted, this, [this, &sawProgress] {
            sawProgress = sawProgress || ProgressSession::OpenOver(window_.get()) != nullptr;
        });
        SelectFolder(folder, false);
        // Disconnected before sawProgress, which the lambda holds by reference, goes out of scope.
        disconnect(window_->ListView()->model(), &QAbstractItemModel::rowsInserted, this, nullptr);
        // After the load, the progress window has closed and the main window is enabled again.
        QVERIFY(!ProgressSession::OpenOver(window_.get()));
        QCOMPARE(sawProgress, progressShown);
        QCOMPARE(Model().rowCount(), files);
        QCOMPARE(window_->TotalLabel()->text(), QString::number(files));
        QVERIFY(window_->isEnabled());
    }

    // Another folder chosen while a load runs ends that load: none of its rows reach the
    // new list, and its job ends at once.
    void folderChangeDuringLoadDropsTheOldRows()
    {
        home_->MakeFolder("crowded");
        // 3000 files keep the crowded load running when the second folder is chosen.
        for (int i = 0; i < 3000; ++i)
            home_->Write("crowded/c" + std::to_string(i) + ".gif", GifBytes(3, 3));
        home_->MakeFolder("quiet");
        home_->Write("quiet/q1.png", PngBytes(2, 2));
        home_->Write("quiet/q2.png", PngBytes(2, 2));
        window_->ShowDriveTree(home_->Path());
        Settle();
        TKavoTreeView *tree = window_->TreeView();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        tree->setCurrentItem(TKavoTreeView::FindSiblingByName(root->child(0), QStringLiteral("crowded")));
        QPointer<Job> crowded = window_->LoadJob();
        QVERIFY(crowded);
        // Picked without Settle, so the folder changes while crowded's job is still running.
        tree->setCurrentItem(TKavoTreeView::FindSiblingByName(root->child(0), QStringLiteral("quiet")));
        // QPointer turns null once the job object is deleted, so either a deleted job or a
        // cancelled one shows the old load ended.
        QVERIFY(crowded.isNull() || crowded->IsCancelled());
        Settle();
        QCOMPARE(Model().rowCount(), 2);
        for (int row = 0; row < Model().rowCount(); ++row)
            QVERIFY(Model().FilePath(row).find("/quiet/") != std::string::npos);
        QCOMPARE(window_->TotalLabel()->text(), QStringLiteral("2"));
        // No job thread may still be running once the old load is over.
        QTRY_COMPARE(Job::ThreadsAlive(), 0);
        QVERIFY(window_->isEnabled());
    }

    void filterChangeKeepsTheArrowButShowsTheListingOrder()
    {
        OpenFolder("heights", {{"a.png", PngBytes(5, 30)}, {"b.png", PngBytes(5, 10)}, {"c.png", PngBytes(5, 20)},
                               {"d.gif", GifBytes(5, 5)}});
        const QStringList listing = NamesInOrder(Model());
        window_->Command(CommandId::SortHeight)->trigger();
        // Sorted by height: d 5, b 10, c 20, a 30.
        QCOMPARE(NamesInOrder(Model()), QStringList({"d", "b", "c", "a"}));
        QVERIFY(Enabled(*window_, CommandId::Unsorted));

        // The sort key and its header arrow stay after the filter change, but the rows come in the
        // listing order taken before sorting, with the GIF d removed.
        SetFilter(6);  // PNG only
        QCOMPARE(Model().Sort().SortKey, std::uint8_t(skHeight));
        QVERIFY(!Model().headerData(ImageListModel::HeightColumn, Qt::Horizontal, SortArrowRole).isNull());
        QStringList pngListing = listing;
        pngListing.removeAll(QStringLiteral("d"));
        QCOMPARE(NamesInOrder(Model()), pngListing);

        // The reload keeps the listing order as well.
        window_->Command(CommandId::Reload)->trigger();
        Settle();
        QCOMPARE(NamesInOrder(Model()), pngListing);
        SetFilter(0);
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
        window_->Command(CommandId::SortWidth)->trigger();
        window_->Command(CommandId::SortReverse)->trigger();
        // Widths 300 and 20, reversed: x, y.
        QCOMPARE(NamesInOrder(Model()), QStringList({"x", "y"}));

        SelectFolder("second", false);
        QCOMPARE(QString::fromStdString(window_->CurrentFolder()), QString::fromStdString(home_->Path("second/")));
        // The new folder is sorted the same way, by width reversed: n 4096, o 255, m 9.
        QCOMPARE(NamesInOrder(Model()), QStringList({"n", "o", "m"}));
        QVERIFY(window_->TreeView()->CurrentNode()->font(0).bold());

        // Unsorted leaves nothing to reverse, so both Unsorted and SortReverse turn off.
        window_->Command(CommandId::Unsorted)->trigger();
        QCOMPARE(Model().Sort().SortKey, std::uint8_t(skUnsorted));
        QVERIFY(!Enabled(*window_, CommandId::Unsorted));
        QVERIFY(!Enabled(*window_, CommandId::SortReverse));
    }

    void selectionDrivesTheFileCommands()
    {
        OpenFolder("selection", {{"Photo.PnG", PngBytes(8, 8)}, {"other.gif", GifBytes(4, 4)}});
        ImageListView *list = window_->ListView();
        // Row 0 alone selected, so Properties, a one-file command, is on.
        list->selectionModel()->select(Model().index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(Enabled(*window_, CommandId::Properties));
        window_->UpdateSelectedFile();
        // The file as the file system spells it, not rebuilt from the upper-case caption.
        QCOMPARE(QString::fromStdString(window_->CurrentFile()),
                 QString::fromStdString(Model().FilePath(0)));

        // With both rows selected, copying is on but Properties is off, and there is no current
        // file.
        window_->Command(CommandId::SelectAll)->trigger();
        QCOMPARE(list->SelectedCount(), std::size_t(2));
        QVERIFY(Enabled(*window_, CommandId::CopyFile));
        QVERIFY(!Enabled(*window_, CommandId::Properties));
        // The copy buttons of both toolbar pages follow the copy command.
        for (const char *name : {"btnCopy_E", "btnCopy_R"})
            QVERIFY2(window_->findChild<QToolButton *>(QLatin1String(name))->isEnabled(), name);
        window_->UpdateSelectedFile();
        QVERIFY(window_->CurrentFile().empty());

        // Leaving one row of two selected allows the one-file commands again. The rows come
        // in the file system's order, which differs between file systems (tmpfs lists the
        // newest first).
        const int other = QString::fromStdString(Model().FilePath(0)).endsWith(QStringLiteral("other.gif")) ? 0 : 1;
        list->selectionModel()->select(Model().index(other, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QVERIFY(Enabled(*window_, CommandId::Properties));
        window_->UpdateSelectedFile();
        QVERIFY(QString::fromStdString(window_->CurrentFile()).endsWith(QStringLiteral("Photo.PnG")));
    }

    void statusLineShowsHintsButNotTooltips()
    {
        QStackedWidget *pages = window_->StatusBarPages();
        QAction *selectAll = window_->Command(CommandId::SelectAll);
        // Hovering an action switches the stacked status bar to the hint page and shows the
        // action's status text.
        selectAll->hover();
        QCOMPARE(pages->currentWidget(), static_cast<QWidget *>(window_->HintLabel()));
        QCOMPARE(window_->HintLabel()->text(), QStringLiteral("select all items"));

        // A toolbar button's hint is a tooltip only: the file count shows again.
        QWidget *exitButton = window_->findChild<QWidget *>(QStringLiteral("btnExit_E"));
        QVERIFY(exitButton);
        // An enter event at (2, 2) inside the button, sent directly, makes the button handle a
        // hover without moving the real mouse.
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
        window_->Command(CommandId::SortName)->trigger();
        QCoreApplication::processEvents();
        QVERIFY(test::SaveGrab(*window_, QStringLiteral("mainwindow-english.png")));

        // The Russian command switches the language, turns the toolbar to its second page and
        // swaps which language command is enabled. It also retranslates the menu, the filter box
        // and the caption, and stores 1 as Parameters/Language in the settings file.
        window_->Command(CommandId::Russian)->trigger();
        QCOMPARE(LanguageIndex(), int(Russian));
        QCOMPARE(window_->ToolbarPages()->currentIndex(), 1);
        QVERIFY(Enabled(*window_, CommandId::English));
        QVERIFY(!Enabled(*window_, CommandId::Russian));
        QCOMPARE(window_->Command(CommandId::SortName)->text(), QStringLiteral("по\u00A0Имени"));
        QCOMPARE(window_->FilterBox()->itemText(0), QStringLiteral("Все поддерживаемые файлы"));
        QCOMPARE(window_->captionText(), QStringLiteral("Информация о ширине и высоте изображений"));
        QSettings saved(QString::fromStdString(home_->Path("Quillet.ini")), QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Parameters/Language")).toInt(), 1);
        QCoreApplication::processEvents();
        QVERIFY(test::SaveGrab(*window_, QStringLiteral("mainwindow-russian.png")));

        // Switches back directly, so the slots that follow run in English.
        window_->LanguageClick(English);
        QCOMPARE(window_->ToolbarPages()->currentIndex(), 0);
        QCOMPARE(window_->Command(CommandId::SortName)->text(), QStringLiteral("by Name"));
    }

    void quickViewFollowsTheSelection()
    {
        OpenFolder("quick", {{"a.png", PngBytes(30, 20)}, {"b.gif", GifBytes(7, 9)}, {"c.bmp", BmpBytes(5, 6)}});
        SetFilter(0);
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
        // The viewer shows the row that is made current and selected. how decides whether other
        // rows stay selected.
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
        SetFilter(6);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->CurrentFile().empty());
        SetFilter(0);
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
        QVERIFY(Enabled(*window_, CommandId::Viewing));
        window_->ListView()->clearSelection();
        QVERIFY(!Enabled(*window_, CommandId::Viewing));
    }

    void quickViewHandsTheKeysBackToTheList()
    {
        OpenFolder("quick", {{"a.png", PngBytes(30, 20)}, {"b.gif", GifBytes(7, 9)}, {"c.bmp", BmpBytes(5, 6)}});
        SetFilter(0);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        ImageListView *list = window_->ListView();
        list->setFocus();
        list->selectionModel()->setCurrentIndex(Model().index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                          QItemSelectionModel::Rows);
        auto *toggle = window_->findChild<QToolButton *>(QStringLiteral("btnView_E"));
        // The toggle is clicked twice, down then up. After each click, the list must hold the
        // focus and move its current row by one on Down.
        for (bool down : {true, false}) {
            toggle->click();
            QCOMPARE(window_->Viewer()->isVisible(), down);
            // Whatever the viewer's own activation does meanwhile, the keys end in the list.
            // (On X11 that activation came after the main window's and kept the focus;
            // this test shows it when run with QT_QPA_PLATFORM=xcb.)
            QTest::qWait(100);
            QTRY_VERIFY(window_->isActiveWindow());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
            const int row = list->currentIndex().row();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(list->currentIndex().row(), row + 1);
        }
    }

    void helpWindowsOpenOverTheMainWindow_data()
    {
        // how names the trigger. window is the expected modal class with its namespace, as
        // metaObject()->className() reports it.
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
        // The trigger runs inside ModalWindowOpenedBy, which closes the modal window and returns
        // its class name.
        const QString opened = ModalWindowOpenedBy([&] {
            if (how.endsWith("F1"))
                QTest::keyClick(keyWindow, Qt::Key_F1);
            else
                window_->Command(how == "mnAbout" ? CommandId::About : CommandId::Keyboard)->trigger();
        });
        // The viewer is hidden again in every row, so later slots start without it.
        window_->Viewer()->hide();
        QCOMPARE(opened, window);
    }

    void listRepaintsWhenTheShadingOptionChanges()
    {
        // The shading shows at once: a changed option repaints the list without anything
        // else happening to the window.
        OpenFolder("shading", {{"a.png", PngBytes(3, 3)}, {"b.png", PngBytes(4, 4)}, {"c.png", PngBytes(5, 5)}});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        PaintCounter paints(window_->ListView()->viewport());
        // Once the list has settled, nothing paints it by itself.
        int last = -1;
        while (paints.count != last) {
            last = paints.count;
            QTest::qWait(150);
        }
        paints.count = 0;
        QTest::qWait(150);
        QCOMPARE(paints.count, 0);
        const Options before = Settings::Instance().options();
        Options changed = before;
        // Option::Line is toggled, and only the options object is changed, nothing else on the
        // window.
        changed.toggle(Option::Line);
        Settings::Instance().setOptions(changed);
        QTRY_VERIFY(paints.count > 0);
        // The options are put back. The event filter goes when paints goes out of scope.
        Settings::Instance().setOptions(before);
    }

    void keyboardWindowListsTheBoundShortcuts()
    {
        // Every row of the keyboard window is a shortcut the window binds, and every bound
        // shortcut has its row, in both languages.
        QStringList bound;
        for (QAction *action : window_->actions()) {
            for (const QKeySequence &key : action->shortcuts())
                bound << ShortcutText(key[0]);
        }
        bound.removeDuplicates();
        bound.sort();
        // Each language's rows, sorted, must equal the bound keys exactly, with no extra or
        // missing rows.
        for (const int language : {int(English), int(Russian)}) {
            QStringList listed;
            for (const KeyboardRow &row : KeyboardRows(language))
                listed << row.key;
            listed.sort();
            QCOMPARE(listed, bound);
        }
        // The properties show as Alt+Enter in the menu; Return and the keypad's Enter both work.
        QAction *properties = window_->Command(CommandId::Properties);
        // NativeText of the first shortcut is what the menu shows. Return and keypad Enter are
        // both among the bound sequences.
        QCOMPARE(properties->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Alt+Enter"));
        QVERIFY(properties->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_Return)));
        QVERIFY(properties->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_Enter)));
    }

    void oneMenuBarReachedByArrows()
    {
        // "Tools" and "Help" stand at the right end of the one menu bar, and the arrow keys
        // walk from "Sort" on to them and from "Help" round to "File".
        QMenuBar *bar = window_->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
        QVERIFY(bar);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QAction *sorting = window_->Command(CommandId::Sorting);
        QAction *tools = window_->Command(CommandId::Tools);
        QAction *help = window_->Command(CommandId::Help);
        QVERIFY(bar->actions().contains(tools) && bar->actions().contains(help));
        // Help's right edge must lie within 12 pixels of the bar's right end, and Tools must start
        // after Sorting ends.
        QVERIFY(bar->actionGeometry(help).right() >= bar->width() - 12);
        QVERIFY(bar->actionGeometry(tools).left() > bar->actionGeometry(sorting).right());
        // (Right on "Tools" would open its "Language" submenu, so the walk goes on from "Help".)
        bar->setActiveAction(sorting);
        // Right from Sorting's menu moves to Tools, Left from Help moves back to Tools, and Right
        // from Help wraps round to File.
        QTest::keyClick(sorting->menu(), Qt::Key_Right);
        QCOMPARE(bar->activeAction(), tools);
        bar->setActiveAction(help);
        QTest::keyClick(help->menu(), Qt::Key_Left);
        QCOMPARE(bar->activeAction(), tools);
        bar->setActiveAction(help);
        QTest::keyClick(help->menu(), Qt::Key_Right);
        QCOMPARE(bar->activeAction(), window_->Command(CommandId::File));
        // Closes the menu the last walk opened and clears the active action, so later key presses
        // are not caught by the menu bar.
        bar->activeAction()->menu()->close();
        bar->setActiveAction(nullptr);
    }

    void driveBoxFollowsTheMountTable()
    {
        // Volumes home, usb and disc, each with one folder. At first, only usb is mounted.
        FakeMountTable machine({"home/Pictures", "usb", "usb/Photos", "disc", "disc/Covers"});
        machine.Mount({"usb"});
        TfrmQuillet window(machine.sources);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(window.WindowActivated());
        QVERIFY(WaitForJobs(window));
        const std::string home = machine.sources.HomeFolder + "/";
        const std::string usb = machine.dir.Path("usb") + "/";
        KavoDriveBox *box = window.DriveBox();
        QCOMPARE(window.CurrentFolder(), home);

        // Picking the USB volume builds its tree and lists its root, under the waiting
        // window, which closes when the tree stands.
        emit box->activated(ItemOfRoot(*box, usb));
        QVERIFY(ProgressSession::OpenOver(&window));
        QVERIFY(!window.isEnabled());
        QVERIFY(WaitForJobs(window));
        QVERIFY(window.isEnabled());
        QCOMPARE(window.CurrentFolder(), usb);
        QCOMPARE(window.TreeView()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Photos"));

        // A volume that arrives before it shifts the items: the box keeps showing the USB
        // volume at its new place, and the tree stays as it is.
        machine.Mount({"disc", "usb"});
        // Recheck re-reads the fake mount table. With disc and usb mounted, the box holds four
        // items, and its current and shown indexes both follow usb to its new index.
        window.Mounts()->Recheck();
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->ShownDriveIndex(), ItemOfRoot(*box, usb));
        QCOMPARE(box->currentIndex(), box->ShownDriveIndex());
        QCOMPARE(window.CurrentFolder(), usb);

        // The shown volume goes: the home drive shows, with its tree.
        machine.Mount({"disc"});
        // With usb unmounted, the box drops to three items and the home tree is read again, so the
        // wait is needed.
        window.Mounts()->Recheck();
        QVERIFY(WaitForJobs(window));
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->ShownDriveIndex(), ItemOfRoot(*box, home));
        QCOMPARE(window.CurrentFolder(), home);
        QCOMPARE(window.TreeView()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Pictures"));
    }

    void showPlaceOpensFolderAndSelectsFile()
    {
        FakeMountTable machine({"home/Pictures", "usb", "usb/Photos", "disc", "disc/Covers"});
        machine.Mount({"usb"});
        machine.dir.MakeFolder("usb/Photos/2024");
        machine.dir.MakeFolder("usb/Photos/2024/May");
        for (const char *name : {"a.png", "b.png", "c.png"})
            machine.dir.Write(std::string("usb/Photos/2024/May/") + name, PngBytes(4, 4));
        machine.dir.Write("home/Pictures/one.png", PngBytes(4, 4));
        const std::string home = machine.sources.HomeFolder + "/";
        const std::string usb = machine.dir.Path("usb") + "/";
        const std::string may = usb + "Photos/2024/May/";

        // Given before the first activation, the place replaces the home drive's root.
        TfrmQuillet window(machine.sources);
        window.ShowPlace(may, "b.png");
        // The spy is made before show so firstActivated cannot be missed. The count check below
        // covers a signal that has already fired.
        QSignalSpy activated(&window, &TfrmQuillet::firstActivated);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Announced once the tree stands and the place's list is loaded.
        QVERIFY(activated.count() == 1 || activated.wait(20000));
        QCOMPARE(window.CurrentFolder(), may);
        QCOMPARE(window.DriveBox()->ShownDriveIndex(), ItemOfRoot(*window.DriveBox(), usb));
        QCOMPARE(window.DriveBox()->currentIndex(), window.DriveBox()->ShownDriveIndex());
        QCOMPARE(window.ListView()->Model().rowCount(), 3);
        QCOMPARE(window.ListView()->CurrentFile(), may + "b.png");
        // The place's node is bold and its parent is expanded, so the tree opens down to the May
        // folder.
        QVERIFY(window.TreeView()->CurrentNode()->parent()->isExpanded());
        QVERIFY(window.TreeView()->CurrentNode()->font(0).bold());

        // Later (a folder handed over by another copy): back to the home drive.
        window.ShowPlace(home + "Pictures/");
        QVERIFY(WaitForJobs(window));
        QCOMPARE(window.CurrentFolder(), home + "Pictures/");
        QCOMPARE(window.DriveBox()->ShownDriveIndex(), ItemOfRoot(*window.DriveBox(), home));
        QCOMPARE(window.ListView()->Model().rowCount(), 1);
        // With no file given, no file becomes current in the list.
        QVERIFY(window.ListView()->CurrentFile().empty());

        // A file that is not listed selects nothing; a folder that is gone stops where
        // the tree ends.
        window.ShowPlace(may, "missing.png");
        QVERIFY(WaitForJobs(window));
        QCOMPARE(window.CurrentFolder(), may);
        QVERIFY(window.ListView()->CurrentFile().empty());
        window.ShowPlace(usb + "Photos/gone/");
        QVERIFY(WaitForJobs(window));
        // usb/Photos/gone/ does not exist, so the folder stops at usb/Photos/, the deepest node
        // found.
        QCOMPARE(QString::fromStdString(window.CurrentFolder()), QString::fromStdString(usb + "Photos/"));

        // The current folder's node dropped by a collapse above it: the place still opens.
        window.ShowPlace(may);
        QVERIFY(WaitForJobs(window));
        QTreeWidgetItem *photos = window.TreeView()->topLevelItem(0)->child(0);
        QCOMPARE(photos->text(0), QStringLiteral("Photos"));
        // Collapsing Photos removes May, the current folder's node, from the tree. ShowPlace must
        // still find it again and select c.png.
        window.TreeView()->collapseItem(photos);
        window.ShowPlace(may, "c.png");
        QVERIFY(WaitForJobs(window));
        QCOMPARE(window.CurrentFolder(), may);
        QCOMPARE(window.ListView()->CurrentFile(), may + "c.png");
        QVERIFY(window.TreeView()->CurrentNode() && window.TreeView()->CurrentNode()->font(0).bold());
    }

    void startPlaceLoadsWhenShownWithoutActivation()
    {
        FakeMountTable machine({"home/Pictures"});
        machine.dir.Write("home/Pictures/one.png", PngBytes(4, 4));
        machine.dir.Write("home/Pictures/two.png", PngBytes(8, 8));
        const std::string pictures = machine.sources.HomeFolder + "/Pictures/";
        TfrmQuillet window(machine.sources);
        // Every activation event is blocked, yet WindowActivated must still become true and the
        // start place must still load, with two.png current.
        const NoActivation never(&window);
        window.ShowPlace(pictures, "two.png");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.CurrentFolder(), pictures);
        QVERIFY(window.WindowActivated());
        QVERIFY(WaitForJobs(window));
        QCOMPARE(window.ListView()->Model().rowCount(), 2);
        QCOMPARE(window.ListView()->CurrentFile(), pictures + "two.png");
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
        // ExitQuestion replaces the question: it counts the calls and returns the row's answer.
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
            // A yes hides the window within 3 seconds, and WindowActivated reads false afterwards.
            QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 3000);
            QVERIFY(!window.WindowActivated());
        } else {
            QTest::qWait(700);  // longer than the fade
            QVERIFY(window.isVisible());
        }
    }

    void escapeOnAnOpenListClosesTheListOnly_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("filter box") << "filter";
        QTest::newRow("drive box") << "drive";
    }

    void escapeOnAnOpenListClosesTheListOnly()
    {
        QFETCH(QString, box);
        VolumeSources sources;
        sources.HomeFolder = home_->Path("one");
        TfrmQuillet window(sources);
        int asked = 0;
        window.ExitQuestion = [&](QWidget *) {
            ++asked;
            return false;
        };
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The drive box is a QComboBox too, so both rows open a popup list the same way.
        QComboBox *combo = box == "filter" ? window.FilterBox() : static_cast<QComboBox *>(window.DriveBox());
        combo->setFocus();
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        // Waits until the popup is the active popup widget, so the Esc below reaches the list.
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The key goes where the keyboard goes: the open list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(asked, 0);
        // With the list closed, Esc asks again.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(asked, 1);
    }

    void closingNeedsNoAnswer()
    {
        VolumeSources sources;
        sources.HomeFolder = home_->Path("one");
        TfrmQuillet window(sources);
        // Any call fails the slot, because the exit command must close without asking.
        window.ExitQuestion = [](QWidget *) -> bool {
            QTest::qFail("the exit command must not ask", __FILE__, __LINE__);
            return false;
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The quick view is opened first, so the slot can see it hidden as the exit starts.
        window.findChild<QToolButton *>(QStringLiteral("btnView_E"))->click();
        QVERIFY(window.Viewer()->isVisible());
        window.Command(CommandId::Exit)->trigger();
        QVERIFY(!window.Viewer()->isVisible());  // hidden first, while the window fades
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 3000);
    }

    void cleanupTestCase()
    {
        // Destroys the shared main window at the end of the test case, while the application still
        // runs.
        window_.reset();
    }
};

// Creates the QApplication and runs the slots in declaration order, so the shared window passes
// from one slot to the next.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
