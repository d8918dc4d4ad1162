// The statistics window in both modes (its lines, tables and height), the by-folders
// table, the report dialogs (padded types, the type's extension, the labels), the
// refusal of a file in use, saving and printing the report, the scan command from
// start to end, and pictures of the windows in both languages.

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include <sys/stat.h>

#include "core/settings/Settings.h"
#include "core/stats/StatisticsTexts.h"
#include "core/text/Language.h"
#include "core/window/KeyTables.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WidgetPictures.h"
#include "ui/KavoBitBtn.h"
#include "ui/TextMeasure.h"
#include "ui/WindowKit.h"
#include "windows/stats/ReportDialogs.h"
#include "windows/stats/StatisticsTable.h"
#include "windows/stats/TfrmStat.h"

#include <QScopeGuard>
#include <QToolButton>
#include "core/jobs/Job.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/progress/TfrmProgress.h"
#include "windows/stats/TfrmStatDir.h"
#include "core/settings/Settings.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// The owner frame every TfrmStat in these tests is opened over.
const OwnerFrame mainWindow{100, 50, 700, 900};

// mapTo needs area to be an ancestor of widget; the rectangle keeps the widget's own size.
QRect RectIn(QWidget *area, QWidget *widget) { return QRect(widget->mapTo(area, QPoint(0, 0)), widget->size()); }

// The window's parts stand from top to bottom, each whole and below the one before: the
// path, its lines, the two tables (when shown, every row in sight), the buttons; the
// client area ends with the button row, and the buttons hold their captions.
void CheckLayout(TfrmStat &window, int lineCount)
{
    QWidget *client = window.clientArea();
    QList<QRect> parts{RectIn(client, window.pathLine())};
    // Labels at one height make one line.
    QMap<int, QRect> lines;
    for (QLabel *label : client->findChildren<QLabel *>()) {
        // Hidden labels and labels that are not rich text are left out of the line count.
        if (!label->isVisibleTo(&window) || label->textFormat() != Qt::RichText)
            continue;
        const QRect rect = RectIn(client, label);
        lines[rect.top()] |= rect;
    }
    QCOMPARE(int(lines.size()), lineCount);
    parts << lines.values();
    // The tables stand side by side: the same top, groups wholly left of sizes, and each tall
    // enough for all its rows.
    if (window.tablesShown()) {
        for (StatisticsTable *table : {window.groupTable(), window.sizeTable()})
            QVERIFY(table->height() >= table->contentHeight());
        const QRect groups = RectIn(client, window.groupTable()), sizes = RectIn(client, window.sizeTable());
        QCOMPARE(groups.top(), sizes.top());
        QVERIFY(groups.right() < sizes.left());
        parts << (groups | sizes);
    }
    const QRect close = RectIn(client, window.closeButton());
    parts << close;
    // Each part's top must lie below the bottom of the part before it, so nothing overlaps or
    // comes out of order.
    for (qsizetype i = 1; i < parts.size(); ++i)
        QVERIFY2(parts[i].top() > parts[i - 1].bottom(), qPrintable(QString::number(i)));
    // The client area ends below the close button by less than one button height.
    QCOMPARE(window.clientHeight(), client->height());
    QVERIFY(close.bottom() < window.clientHeight());
    QVERIFY(window.clientHeight() - close.bottom() < close.height());
    // The caption's width, plus the icon's when there is one, must stay below the button's width.
    for (TKavoBitBtn *button : {window.infoButton(), window.closeButton()}) {
        if (button->isVisibleTo(&window))
            QVERIFY(TextWidthInFont(button->text(), button->font())
                        + (button->icon().isNull() ? 0 : button->iconSize().width()) < button->width());
    }
    // When shown, the info button sits on the close button's row.
    if (window.infoButton()->isVisibleTo(&window))
        QCOMPARE(RectIn(client, window.infoButton()).top(), close.top());
}

// Waits for the report the window makes on its job; true when it was written.
bool ReportDone(TfrmStatDir &window)
{
    // With no job running it fails at once instead of waiting 20 seconds for a signal that never
    // comes.
    if (!window.ReportRunning())
        return false;
    QSignalSpy done(&window, &TfrmStatDir::reportDone);
    // The first argument of the first reportDone emission says whether the report was written.
    return done.wait(20000) && done.constFirst().constFirst().toBool();
}

// A made-up scan. Its counts go past 65,535 and include zeros, so that both whole large counts and
// skipped rows show.
ScanResults SampleScan(bool stopped)
{
    ScanResults scan;
    scan.ScannedFolder = "/home/user/Pictures/";
    scan.ScanGroupCounts = {3, 120, 0, 7, 1500, 2, 70000, 0, 1};
    scan.ScanSizeClassCounts = {60000, 5, 300, 0, 11000, 0, 7, 3, 1};
    scan.ScanFolders = 5;
    scan.ScanFiles = 72000;
    scan.ScanFound = scan.Images();
    // 65432 shows as "1 min 5.432 sec" in folderScan.
    scan.ScanTime = 65432;
    scan.Stopped = stopped;
    // The row "../Empty/" has no groups; folderTable shows that it gets no line in the list, so
    // three rows remain.
    scan.FolderRows = {
        FolderRow{"..", std::uint16_t(1 << igPng | 1 << igIco), 70100},
        FolderRow{"../Empty/", 0, 0},
        FolderRow{"../Holiday/", std::uint16_t(1 << igJpg | 1 << igGif), 1507},
        FolderRow{"../Holiday/Икона/", std::uint16_t(1 << igIco | 1 << igJpeg | 1 << igWmf), 23},
    };
    return scan;
}

// The picture is grabbed only once the window is exposed; hiding it afterwards frees the screen
// for the next one.
void SavePicture(QWidget *window, const QString &name)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(test::SaveGrab(*window, name + ".png"));
    window->hide();
}

// Runs act on the next modal window of type T once it is open.
template <typename T>
void OnModal(std::function<void(T *)> act, QString *seen = nullptr)
{
    // The call that opens a modal window does not return until the window closes, so a timer polls
    // every 20 ms from inside the modal's event loop until a window of type T is active.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act, seen] {
        QWidget *modal = QApplication::activeModalWidget();
        T *window = qobject_cast<T *>(modal);
        if (!window)
            return;
        timer->stop();
        timer->deleteLater();
        // The label texts are gathered before act, so they are kept even when act closes the
        // window.
        if (seen) {
            for (QLabel *label : modal->findChildren<QLabel *>())
                *seen += label->text() + "\n";
        }
        act(window);
    });
    timer->start();
}

}  // namespace

class TestStatWindows : public QObject {
    Q_OBJECT

private slots:
    // A US English locale makes the expected texts group digits with commas, as in "70,010".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // After each test function the language goes back to 0 and the system codeset override is
    // removed.
    void cleanup()
    {
        LanguageSwitch::Instance().SetLanguage(0);
        OverrideSystemCodeset(std::nullopt);
    }

    // An empty folder: one line with 0 and 0, no read error, no tables, no info button,
    // and the window only as high as its line.
    void loadedListEmpty()
    {
        // No counts and no scan: one line, and nothing else but the path and the close button.
        TfrmStat window(mainWindow, smLoadedList, "/tmp/empty/", ImageListTotals{}, ScanResults{});
        QCOMPARE(window.lineTexts(), QStringList{"Total files: 0, processed: 0"});
        QVERIFY(!window.tablesShown());
        QVERIFY(window.infoButton()->isHidden());
        CheckLayout(window, 1);
        QCOMPARE(window.captionText(), QString("Statistics about the images in folder"));
        QCOMPARE(window.pathLine()->text(), QString("/tmp/empty/"));
    }

    void loadedList_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("caption");
        QTest::newRow("English") << 0 << "Total files: 70,010, processed: 70,007, read error: 2"
                                 << "Statistics about the images in folder";
        QTest::newRow("Russian") << 1
                                 << QString::fromUtf8("Всего файлов: 70,010, обрабатываемые: 70,007, ошибка чтения: 2")
                                 << QString::fromUtf8("Статистика об изображениях в папке");
    }
    // Counts beyond 65,535 stay whole; the group rows and size rows follow the counts.
    void loadedList()
    {
        QFETCH(int, language);
        QFETCH(QString, line);
        QFETCH(QString, caption);
        // Both the line and the caption follow the chosen language.
        LanguageSwitch::Instance().SetLanguage(language);
        ImageListTotals totals;
        totals.GroupCounts = {70010, 0, 3, 0, 0, 0, 70004, 0, 0};
        totals.SizeClassCounts = {1, 2, 70004, 0, 0, 0, 0, 0, 0};
        TfrmStat window(mainWindow, smLoadedList, "/tmp/pictures/", totals, ScanResults{});
        QCOMPARE(window.lineTexts(), QStringList{line});
        QCOMPARE(window.captionText(), caption);
        QVERIFY(window.tablesShown());
        // Row 1 shows 70,004 whole, a count larger than 16 bits hold.
        QCOMPARE(window.groupTable()->rowCount(), 2);
        QCOMPARE(window.groupTable()->row(1).cells[0].constFirst().text, QString("70,004"));
        QCOMPARE(window.sizeTable()->rowCount(), 2);  // 16x16 and Other; no row for class 1
        CheckLayout(window, 1);
        // The tables' rows make the window taller than one without them.
        TfrmStat empty(mainWindow, smLoadedList, "/tmp/pictures/", ImageListTotals{}, ScanResults{});
        // The tables add at least the group table's content height, while the width stays the
        // same.
        QVERIFY(window.clientHeight() >= empty.clientHeight() + window.groupTable()->contentHeight());
        QCOMPARE(window.width(), empty.width());
    }

    void folderScan()
    {
        const ScanResults scan = SampleScan(true);
        TfrmStat window(mainWindow, smFolderScan, scan.ScannedFolder, ImageListTotals{}, scan);
        // Four texts on three lines; the last one is placed beside the third.
        QCOMPARE(window.lineTexts(), (QStringList{"Scanning  time: 1 min 5.432 sec",
                                                  "Scanned: folders - 5, files - 72,000",
                                                  "Found for processing: 71,630, read error: 5", "Scanning aborted"}));
        QCOMPARE(window.captionText(), QString("Statistics about the images in folders"));
        QVERIFY(!window.infoButton()->isHidden());
        // Groups: ICO, GIF, JPG, JPEG, PNG, WMF; sizes: 16, 32, 64, 128, 256, Other.
        QCOMPARE(window.groupTable()->rowCount(), 6);
        QCOMPARE(window.sizeTable()->rowCount(), 6);
        QCOMPARE(window.sizeTable()->row(5).cells[0].constFirst().text, QString("Other"));
        CheckLayout(window, 3);  // "Scanning aborted" beside the third line
        // The group names are drawn in pieces, initials emphasised.
        const PiecedText &jpeg = window.groupTable()->row(3).cells[1];
        QCOMPARE(jpeg.size(), 8);
        QCOMPARE(jpeg[4].text, QString("E"));
        QVERIFY(jpeg[4].font.bold());
    }

    // A scan without images: found 0, no info button, no tables.
    void folderScanWithoutImages()
    {
        ScanResults scan;
        scan.ScannedFolder = "/tmp/x/";
        scan.ScanFolders = 3;
        scan.FolderRows = {FolderRow{".."}, FolderRow{"../a/"}, FolderRow{"../b/"}};
        // In Russian a scan without images shows three lines, the time reading just "0".
        LanguageSwitch::Instance().SetLanguage(1);
        TfrmStat window(mainWindow, smFolderScan, scan.ScannedFolder, ImageListTotals{}, scan);
        QCOMPARE(window.lineTexts(), (QStringList{QString::fromUtf8("Время сканирования: 0"),
                                                  QString::fromUtf8("Отсканированно: папки - 3, файлы - 0"),
                                                  QString::fromUtf8("Найдено для обработки: 0")}));
        QVERIFY(window.infoButton()->isHidden());
        QVERIFY(!window.tablesShown());
        CheckLayout(window, 3);
        QCOMPARE(window.captionText(), QString::fromUtf8("Статистика об изображениях в папках"));
    }

    // One row per folder with images, marks by group, the key as folder name, and the
    // row's target folder; shading by the Line option.
    void folderTable()
    {
        const ScanResults scan = SampleScan(false);
        TfrmStatDir window(scan);
        // Rows 0 to 2 are "..", "../Holiday/" and "../Holiday/Икона/"; the empty folder has none.
        QTreeWidget *list = window.listView();
        QCOMPARE(list->topLevelItemCount(), 3);
        QTreeWidgetItem *holiday = list->topLevelItem(2);
        QCOMPARE(holiday->text(1), QString("23"));
        QStringList marks;
        for (int column = 2; column <= 9; ++column)
            marks << holiday->text(column);
        // Columns 2 to 9 follow the header order ICO, BMP, GIF, JPG, JPeG, PNG, EMF, WMF, so X at
        // 2, 6 and 9 matches the ICO, JPEG and WMF bits.
        QCOMPARE(marks, (QStringList{"X", " ", " ", " ", "X", " ", " ", "X"}));
        QCOMPARE(holiday->text(10), QString::fromUtf8("../Holiday/Икона/"));
        // The target is the scanned folder joined with the key after "../": ".." is the folder
        // itself, and "../Holiday/Икона/" becomes "/home/user/Pictures/Holiday/Икона/".
        QCOMPARE(window.RowTarget(0), std::string("/home/user/Pictures/"));
        QCOMPARE(window.RowTarget(2), std::string("/home/user/Pictures/Holiday/Икона/"));
        QCOMPARE(list->headerItem()->text(6), QString("Je"));
        QCOMPARE(list->columnWidth(6), 24);
        QCOMPARE(list->columnWidth(9), 24);
        QCOMPARE(list->columnWidth(2), 22);
        QVERIFY(list->isColumnHidden(0));
        QCOMPARE(window.minimumSize(), QSize(204, 135));
    }

    // The count column keeps 58 pixels for small counts and grows to show the largest
    // count whole, never "1,000…".
    void folderTableCountFits()
    {
        ScanResults scan = SampleScan(false);
        // Three counts of two, seven and eleven digits. Only the first is below 10,000 and must
        // keep the 58-pixel column.
        for (std::uint64_t images : {std::uint64_t(23), std::uint64_t(1234567), std::uint64_t(98765432109)}) {
            scan.FolderRows.back().Images = images;
            TfrmStatDir window(scan);
            QTreeWidget *list = window.listView();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The view keeps a focus-frame margin plus one pixel on each side of a cell's text, so
            // a count needs its text width plus twice that margin.
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            int needed = 0;
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                QTreeWidgetItem *item = list->topLevelItem(row);
                needed = std::max(needed, QFontMetrics(item->font(1)).horizontalAdvance(item->text(1)) + 2 * margin);
            }
            QVERIFY2(list->columnWidth(1) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(list->columnWidth(1)).arg(needed)));
            if (images < 10000)
                QCOMPARE(list->columnWidth(1), 58);
            // What the cell shows is the whole count, as the view elides it.
            QTreeWidgetItem *last = list->topLevelItem(list->topLevelItemCount() - 1);
            // Eliding the count to the cell's inner width must give back the whole locale text,
            // with no ellipsis.
            const QString shown = QFontMetrics(last->font(1)).elidedText(last->text(1), Qt::ElideRight,
                                                                        list->columnWidth(1) - 2 * margin);
            QCOMPARE(shown, QLocale().toString(qulonglong(images)));
        }
    }

    // With "More kinds", a column for each newer kind follows the eight, then the folder;
    // the legend and the report name them too.
    void folderTableWithMoreKinds()
    {
        ScanResults scan = SampleScan(false);
        // Only the Икона row gains the HEIC and SVG bits.
        for (FolderRow &row : scan.FolderRows) {
            if (row.Key == "../Holiday/Икона/")
                row.Groups |= std::uint16_t(1u << igHeic | 1u << igSvg);
        }
        // MoreKinds is set on for this test; the scope guard turns it off again even when a
        // QCOMPARE returns early.
        Options options = Settings::Instance().options();
        options.MoreKinds = true;
        Settings::Instance().setOptions(options);
        const auto restore = qScopeGuard([] {
            Options off = Settings::Instance().options();
            off.MoreKinds = false;
            Settings::Instance().setOptions(off);
        });
        TfrmStatDir window(scan);
        QTreeWidget *list = window.listView();
        // 17 columns: the hidden column 0, the count, the eight kinds in 2 to 9, six newer kinds
        // in 10 to 15, and the folder in 16.
        QCOMPARE(list->columnCount(), 17);
        QStringList headers;
        for (int column = 10; column <= 15; ++column)
            headers << list->headerItem()->text(column);
        QCOMPARE(headers, (QStringList{"Wp", "A", "H", "X", "T", "S"}));
        QTreeWidgetItem *holiday = list->topLevelItem(2);
        QStringList marks;
        for (int column = 2; column <= 15; ++column)
            marks << holiday->text(column);
        // The new X marks stand at 12 and 15, under H and S.
        QCOMPARE(marks, (QStringList{"X", " ", " ", " ", "X", " ", " ", "X", " ", " ", "X", " ", " ", "X"}));
        QCOMPARE(holiday->text(16), QString::fromUtf8("../Holiday/Икона/"));
        QCOMPARE(list->columnWidth(10), 24);

        // The legend names the newer kinds only when ListedKinds(true) is given.
        QVERIFY(FolderTableLegend(0, ListedKinds(true)).contains("\r\t• S\tScalable Vector Graphics\r"));
        QVERIFY(!FolderTableLegend(0).contains("Scalable"));
    }

    void legend()
    {
        // Legend lines are separated by "\r", with a tab before each mark and before its name.
        const QString english = FolderTableLegend(0);
        QVERIFY(english.startsWith("Notation conventions\r\t• I\tIcon File\r\t• B\tBitmap Picture"));
        QVERIFY(english.endsWith("\r • press right mouse button.\r"));
        const QString russian = FolderTableLegend(1);
        QVERIFY(russian.startsWith(QString::fromUtf8("Условные обозначения\r\t• I\tIcon File")));
        QVERIFY(russian.contains("\r\t• Je\tJoint Photographic Experts Group"));
    }

    // Padding fills with as many whole blanks as fit.
    void padToWidth_data()
    {
        // Mode 0 pads after the text, 1 in front of it, and 2 on both sides.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("after") << "Quantity" << 0;
        QTest::newRow("in front") << "1,234" << 1;
        QTest::newRow("alternating") << "JPG" << 2;
    }
    void padToWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        const QFont font("Tahoma", 10, QFont::Bold);
        const int width = 120;
        const QString padded = PadToWidth(text, width, font, mode);
        QVERIFY(padded.contains(text));
        // Padding may reach the width plus one pixel, but one more blank would go past the width.
        QVERIFY(TextWidthInFont(padded, font) <= width + 1);
        const int blanks = int(padded.size() - text.size());
        QVERIFY(blanks > 0);
        QVERIFY(TextWidthInFont(text, font) + (blanks + 1) * TextWidthInFont(" ", font) > width);
        QCOMPARE(padded.startsWith(' '), mode != 0);
        QCOMPARE(padded.endsWith(' '), mode != 1);
        // A text already wider than the width comes back unchanged.
        QCOMPARE(PadToWidth("a very long text indeed", 10, font, 0), QString("a very long text indeed"));
    }

    // The masks of the two types stand at the same place as far as whole blanks allow.
    void reportFilters()
    {
        // Measured in the message-box font; the widths of the two labels before "(" may differ by
        // at most one blank.
        const QFont font = QApplication::font("QMessageBox");
        const int space = TextWidthInFont(" ", font);
        for (int language : {0, 1}) {
            const QStringList filters = ReportFilters(language);
            QCOMPARE(filters.size(), 2);
            QVERIFY(filters[0].endsWith(" (*.rtf)"));
            QVERIFY(filters[1].endsWith(" (*.txt)"));
            const int first = TextWidthInFont(filters[0].section('(', 0, 0), font);
            const int second = TextWidthInFont(filters[1].section('(', 0, 0), font);
            QVERIFY2(std::abs(first - second) <= space, qPrintable(filters.join(" | ")));
        }
        QVERIFY(ReportFilters(1)[1].startsWith(QString::fromUtf8("Текстовый документ")));
        QCOMPARE(ReportTitle(), QString("Report (Quillet)"));
    }

    void replaceExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("other extension") << "/tmp/out/report.doc" << "/tmp/out/report.txt";
        QTest::newRow("none") << "/tmp/out/report" << "/tmp/out/report.txt";
        QTest::newRow("dot in a folder") << "/tmp/out.d/report" << "/tmp/out.d/report.txt";
        QTest::newRow("hidden name") << "/tmp/.report" << "/tmp/.report.txt";
        // Only the part after the last dot is replaced; a dot in a folder name or at the start of
        // a hidden name is kept.
        QTest::newRow("two dots") << "/tmp/Report (Quillet).rtf" << "/tmp/Report (Quillet).txt";
    }
    void replaceExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(QString::fromStdString(ReplaceExtension(chosen.toStdString(), ".txt")), saved);
    }

    // Choosing the text type makes ".txt" the default extension; the labels follow the
    // dialog language, which is English where the system cannot show Cyrillic.
    void saveDialog_data()
    {
        QTest::addColumn<QByteArray>("codeset");
        QTest::addColumn<QString>("accept");
        QTest::newRow("Cyrillic system") << QByteArray("UTF-8") << QString::fromUtf8("Сохранить");
        QTest::newRow("Latin system") << QByteArray("ISO-8859-1") << QString("Save");
    }
    void saveDialog()
    {
        QFETCH(QByteArray, codeset);
        QFETCH(QString, accept);
        // Russian is asked for, but a Latin codeset makes the labels fall back to English.
        OverrideSystemCodeset(codeset);
        LanguageSwitch::Instance().SetLanguage(1);
        std::unique_ptr<QFileDialog> dialog(CreateReportSaveDialog(nullptr, ReportTitle(), 1));
        QCOMPARE(dialog->labelText(QFileDialog::Accept), accept);
        QCOMPARE(dialog->defaultSuffix(), QString("rtf"));
        // The file type box is found by its object name in the widget-based dialog, which the test
        // expects instead of a native one.
        QCOMPARE(dialog->testOption(QFileDialog::DontUseNativeDialog), true);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
        QVERIFY(types);
        // The masks line up as the box draws its items, within a blank.
        const QFontMetrics metrics = types->fontMetrics();
        QList<int> masks;
        for (int i = 0; i < 2; ++i)
            masks << metrics.horizontalAdvance(types->itemText(i).left(types->itemText(i).indexOf('(')));
        QVERIFY2(qAbs(masks[0] - masks[1]) <= metrics.horizontalAdvance(' '),
                 qPrintable(QStringLiteral("%1 | %2: %3, %4").arg(types->itemText(0), types->itemText(1)).arg(masks[0]).arg(masks[1])));
        // As the user picks a type from the box.
        types->setCurrentIndex(1);
        emit types->activated(1);
        emit types->textActivated(types->itemText(1));
        QCOMPARE(dialog->defaultSuffix(), QString("txt"));
        // ChosenFilterIndex counts from 1: combo index 1 is filter 2.
        QCOMPARE(ChosenFilterIndex(dialog.get()), 2);
        types->setCurrentIndex(0);
        emit types->activated(0);
        emit types->textActivated(types->itemText(0));
        QCOMPARE(dialog->defaultSuffix(), QString("rtf"));
    }

    // The dialog reopens on the type last chosen, and the question about replacing a file
    // names the file that is then written: a name typed with another extension is saved
    // under the chosen type's.
    void saveDialogReplacesTheFileItAsksAbout()
    {
        LanguageSwitch::Instance().SetLanguage(0);
        Scratch scratch;
        const QString txt = QString::fromStdString(scratch.Write("r.txt", "old text"));
        {
            // Given a .txt name and filter 2, the dialog reopens on the text type with the name
            // filled in.
            std::unique_ptr<QFileDialog> dialog(CreateReportSaveDialog(nullptr, txt, 2));
            auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
            QVERIFY(types);
            QCOMPARE(types->currentIndex(), 1);
            QCOMPARE(ChosenFilterIndex(dialog.get()), 2);
            QCOMPARE(dialog->defaultSuffix(), QString("txt"));
            QCOMPARE(dialog->findChild<QLineEdit *>("fileNameEdit")->text(), QString("r.txt"));
        }
        struct Case {
            bool rtfExists;
            QString question;  // empty: none is asked
        };
        // Rich text is chosen over the typed r.txt. The question about replacing must name r.rtf
        // when that file exists, and no question comes when it does not.
        for (const Case &c : {Case{true, "r.rtf already exists"}, Case{false, QString()}}) {
            if (c.rtfExists)
                scratch.Write("r.rtf", "old rich text");
            else
                QFile::remove(QString::fromStdString(scratch.Path("r.rtf")));
            std::unique_ptr<QFileDialog> dialog(CreateReportSaveDialog(nullptr, txt, 1));  // rich text chosen
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QString asked;
            bool answered = false;
            QTimer answer;  // stopped with this case, so it never answers a later question
            answer.setInterval(20);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                answer.stop();
                answered = true;
                asked = box->text();
                box->button(QMessageBox::Yes)->click();
            });
            answer.start();
            // accept is virtual, so even through the QDialog pointer the file dialog's own accept
            // runs, and that is what asks about replacing.
            static_cast<QDialog *>(dialog.get())->accept();  // as the Save button does
            QCOMPARE(answered, !c.question.isEmpty());
            if (answered)
                QVERIFY2(asked.contains(c.question), qPrintable(asked));
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            // The selected file is r.rtf, the name under the chosen type, not the typed r.txt.
            QCOMPARE(dialog->selectedFiles(), QStringList{QString::fromStdString(scratch.Path("r.rtf"))});
        }
    }

    // Opened from a statistics window at the bottom right corner of the screen, in Russian:
    // our texts on the buttons (not those of Qt's translation), and the whole dialog in
    // the work area.
    void reportDialogsOpenFromTheCorner_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("accept");
        QTest::addColumn<QString>("reject");
        QTest::newRow("print") << true << QString::fromUtf8("Печать") << QString::fromUtf8("Закрыть");
        QTest::newRow("save") << false << QString::fromUtf8("Сохранить") << QString::fromUtf8("Отменить");
    }
    void reportDialogsOpenFromTheCorner()
    {
        QFETCH(bool, print);
        QFETCH(QString, accept);
        QFETCH(QString, reject);
        OverrideSystemCodeset(QByteArray("UTF-8"));
        LanguageSwitch::Instance().SetLanguage(1);
        const ScanResults scan = SampleScan(false);
        TfrmStatDir window(scan);
        const QRect area = WorkAreaOf(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is moved to the bottom right corner of the work area, so a dialog centred on
        // it would stick out.
        window.move(area.right() - window.width(), area.bottom() - window.height());
        QStringList texts;
        QRect placed;
        OnModal<QDialog>([&](QDialog *dialog) {
            QTest::qWait(50);  // what Qt posts meanwhile has arrived
            QDialogButtonBox *buttons = nullptr;
            // The last visible button box is used.
            for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
                if (box->isVisible())
                    buttons = box;
            if (buttons) {
                for (auto role : {QDialogButtonBox::Ok, QDialogButtonBox::Save, QDialogButtonBox::Cancel})
                    if (QPushButton *button = buttons->button(role))
                        texts << button->text();
            }
            placed = dialog->frameGeometry();
            dialog->reject();
        });
        // This opens the print dialog or the save dialog modally; OnModal records it and closes
        // it.
        window.SavePrintClick(print);
        QCOMPARE(texts, (QStringList{accept, reject}));
        // The dialog's whole frame, title bar included, must lie within the work area.
        QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    }

    // The report's keys are the statistics window's from the key table, and work with the
    // report menu closed.
    void reportKeysFromTheKeyTable()
    {
        const ScanResults scan = SampleScan(false);
        TfrmStatDir window(scan);
        // Each key of the table must be bound to exactly one action of the window: a missing key
        // or a duplicate both fail.
        for (const WindowKeyEntry &entry : StatisticsWindowKeys()) {
            int bound = 0;
            for (const QAction *action : window.actions())
                bound += action->shortcut() == QKeySequence(entry.key);
            QCOMPARE(bound, 1);
        }
    }

    // Opened from the corner, the print dialog grows when its options are shown: it is
    // pulled back so that the whole of it stays in the work area.
    void printDialogStaysInTheWorkAreaWhenItGrows()
    {
        LanguageSwitch::Instance().SetLanguage(0);
        const ScanResults scan = SampleScan(false);
        TfrmStatDir window(scan);
        const QRect area = WorkAreaOf(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(area.right() - window.width(), area.bottom() - window.height());
        QRect before, after;
        bool grew = false;
        OnModal<QDialog>([&](QDialog *dialog) {
            QTest::qWait(50);
            before = dialog->frameGeometry();
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                // The button whose text holds ">>" shows the options and makes the dialog taller.
                if (button->isVisible() && button->text().contains(QStringLiteral(">>"))) {
                    button->click();
                    grew = true;
                    break;
                }
            }
            QTest::qWait(100);
            after = dialog->frameGeometry();
            dialog->reject();
        });
        window.SavePrintClick(true);
        // SavePrintClick has returned by now, so skipping leaves no dialog open.
        if (!grew)
            QSKIP("this print dialog has no options button");
        QVERIFY2(after.height() > before.height(), qPrintable(QStringLiteral("%1 -> %2").arg(before.height()).arg(after.height())));
        QVERIFY2(area.contains(after), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                      .arg(after.x()).arg(after.y()).arg(after.width()).arg(after.height())
                                                      .arg(area.width()).arg(area.height())));
    }

    // A file that cannot be opened for writing is refused with the message and stays as
    // it was; a free name is written as the chosen type.
    void saveReport()
    {
        Scratch scratch;
        const ScanResults scan = SampleScan(false);
        TfrmStatDir window(scan);
        // Mode 0444 and an unprivileged user make opening the file for writing fail.
        const std::string busy = scratch.Write("busy.rtf", "kept");
        ::chmod(busy.c_str(), 0444);
        QString message;
        // The refusal box is rejected, and its labels are gathered into message.
        OnModal<QDialog>([](QDialog *dialog) { dialog->reject(); }, &message);
        bool saved;
        {
            AsUnprivilegedUser unprivileged;
            // The refusal comes back at once as false; no job is started.
            saved = window.SaveReportTo(busy, 1);
        }
        QVERIFY(!saved);
        QVERIFY2(message.contains("busy.rtf"), qPrintable(message));
        QVERIFY(message.contains("being used by another process"));
        QFile kept(QString::fromStdString(busy));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));

        const std::string text = scratch.Path("report.txt");
        QVERIFY(window.SaveReportTo(text, 2));
        QVERIFY(ReportDone(window));
        QFile file(QString::fromStdString(text));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines[0], QByteArray("/home/user/Pictures/"));
        QVERIFY(lines[1].endsWith("\tICO\tBMP\tGIF\tJPG\tJPeG\tPNG\tEMF\tWMF\tFile path"));
        QVERIFY(lines[4].endsWith("\t  I\t  \t  \t  \t  Je\t  \t  \t  W\t../Holiday/Икона/"));
        // The name and type of the last saved report are kept.
        QCOMPARE(LastReportFileName(), QString::fromStdString(text));
        QCOMPARE(LastReportFilterIndex(), 2);

        const std::string rtf = scratch.Path("report.rtf");
        QVERIFY(window.SaveReportTo(rtf, 1));
        QVERIFY(ReportDone(window));
        QFile rtfFile(QString::fromStdString(rtf));
        QVERIFY(rtfFile.open(QIODevice::ReadOnly));
        QVERIFY(rtfFile.readAll().startsWith("{\\rtf1"));
    }

    void printToPdf()
    {
        QTemporaryDir dir;
        const ScanResults scan = SampleScan(false);
        TfrmStatDir window(scan);
        // PdfFormat with a file name makes the printer write a PDF file instead of printing on
        // paper.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("report.pdf"));
        window.PrintReportTo(printer);
        QVERIFY(ReportDone(window));
        QCOMPARE(printer.docName(), QString("Quillet"));
        QFile pdf(dir.filePath("report.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // More than 1000 bytes: the report really has content, not an empty page.
        QVERIFY(bytes.size() > 1000);
    }

    // A report of many folders is made on a job inside the saving window, which counts
    // while the window's thread stays free; closing the window ends the job.
    void largeReportIsMadeOffTheWindowsThread()
    {
        Scratch scratch;
        ScanResults scan = SampleScan(false);
        for (int i = 0; i < 20000; ++i)
            scan.FolderRows.push_back(FolderRow{"../Sub" + std::to_string(i) + "/", std::uint16_t(1 << igPng), 3});
        // 20,004 rows in all, and ScanFolders is set to that number.
        scan.ScanFolders = scan.FolderRows.size();
        {
            TfrmStatDir window(scan);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const std::string text = scratch.Path("many.txt");
            QVERIFY(window.SaveReportTo(text, 2));
            // While the job runs, a progress window is open over the saving window.
            QVERIFY(ProgressSession::OpenOver(&window));
            // One report at a time.
            QVERIFY(!window.SaveReportTo(scratch.Path("second.txt"), 2));
            QVERIFY(ReportDone(window));
            QVERIFY(!ProgressSession::OpenOver(&window));
            QFile file(QString::fromStdString(text));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.contains("\t../Sub0/") && bytes.contains("\t../Sub19999/"));
            QVERIFY(!QFile::exists(QString::fromStdString(scratch.Path("second.txt"))));

            // A third report is started and the window is then destroyed at the end of the scope;
            // no job thread may outlive it.
            QVERIFY(window.SaveReportTo(scratch.Path("closed.txt"), 2));
        }
        QCOMPARE(Job::ThreadsAlive(), 0);
    }

    // The command scans, keeps the results, and shows the statistics window in mode 1.
    void scanCommand()
    {
        Scratch scratch;
        scratch.Write("a.png", PngBytes(16, 16));
        scratch.MakeFolder("sub");
        scratch.Write("sub/b.gif", GifBytes(32, 32));
        QWidget owner;
        owner.resize(800, 600);
        owner.show();
        int shownMode = -1;
        QStringList lines;
        // The statistics window opens modally once the scan is done; OnModal records its mode and
        // lines and closes it.
        OnModal<TfrmStat>([&](TfrmStat *window) {
            shownMode = window->mode();
            lines = window->lineTexts();
            window->reject();
        });
        ScanResults kept;
        // The callback receives the results, and kept holds them for the checks below.
        Job *job = mnStatisticsDirsClick(&owner, scratch.Path(), 0, [&kept](const ScanResults &results) { kept = results; });
        QVERIFY(job);
        // The scan runs on its job under the progress window over the disabled owner.
        QVERIFY(ProgressSession::OpenOver(&owner));
        QVERIFY(!owner.isEnabled());
        QSignalSpy finished(job, &Job::finished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(shownMode, int(smFolderScan));
        // Two folders, the root and sub, with one picture each.
        QCOMPARE(kept.ScanFolders, 2u);
        QCOMPARE(kept.ScanFound, 2u);
        QVERIFY(!kept.Stopped);
        QCOMPARE(lines.value(2), QString("Found for processing: 2"));
        QCOMPARE(kept.FolderRows.size(), size_t(2));
        QVERIFY(owner.isEnabled());
        QVERIFY(!ProgressSession::OpenOver(&owner));
    }

    // Stop and Yes end the scan: the window shows what was counted, marked as aborted.
    // Closing the owner's work instead (a cancel) shows nothing at all.
    void scanStopAndCancel()
    {
        Scratch scratch;
        for (int i = 0; i < 2000; ++i) {
            const std::string sub = "f" + std::to_string(i);
            scratch.MakeFolder(sub);
            scratch.Write(sub + "/a.png", PngBytes(16, 16));
        }
        QWidget owner;
        owner.resize(800, 600);
        owner.show();
        // The stop question always answers yes, so Stop ends the scan; the guard sets the hook
        // back to nullptr.
        AskStopQuestion = [](const OwnerFrame &, const QString &) { return true; };
        const auto restore = qScopeGuard([] { AskStopQuestion = nullptr; });
        bool shown = false;
        ScanResults kept;
        OnModal<TfrmStat>([&](TfrmStat *window) {
            shown = true;
            window->reject();
        });
        Job *job = mnStatisticsDirsClick(&owner, scratch.Path(), 0, [&kept](const ScanResults &results) { kept = results; });
        QSignalSpy finished(job, &Job::finished);
        TfrmProgress *progress = ProgressSession::OpenOver(&owner);
        QVERIFY(progress);
        progress->btnStop->click();
        QVERIFY(finished.wait(20000));
        QVERIFY(kept.Stopped);
        // 2000 subfolders plus the root make 2001; a stopped scan counts fewer.
        QVERIFY(kept.ScanFolders < 2001u);
        // The window may open only after the job has finished, so the check retries for a while.
        QTRY_VERIFY(shown);

        shown = false;
        // If this callback ran, it would clear kept; kept staying Stopped shows that a cancel
        // delivers no results.
        Job *cancelled = mnStatisticsDirsClick(&owner, scratch.Path(), 0, [&kept](const ScanResults &) { kept = {}; });
        QSignalSpy cancelledEnd(cancelled, &Job::finished);
        cancelled->Cancel();
        QVERIFY(cancelledEnd.wait(20000));
        QVERIFY(kept.Stopped);  // not replaced
        QVERIFY(owner.isEnabled());
        // Time for a window that should not come to appear.
        QTest::qWait(100);
        QVERIFY(!shown);
    }

    void pictures_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 0;
        QTest::newRow("ru") << 1;
    }
    void pictures()
    {
        QFETCH(int, language);
        LanguageSwitch::Instance().SetLanguage(language);
        const QString suffix = language == 1 ? "-ru" : "-en";
        // Only Line is set; every other option takes its default.
        Settings::Instance().setOptions({.Line = true});
        ImageListTotals totals;
        totals.GroupCounts = {40, 2, 3, 0, 12, 0, 20, 0, 1};
        totals.SizeClassCounts = {20, 1, 10, 0, 7, 0, 0, 0, 0};
        TfrmStat list(mainWindow, smLoadedList, "/home/user/Pictures/Holiday/", totals, ScanResults{});
        SavePicture(&list, "statistics-list" + suffix);
        const ScanResults scan = SampleScan(true);
        TfrmStat folders(mainWindow, smFolderScan, scan.ScannedFolder, ImageListTotals{}, scan);
        SavePicture(&folders, "statistics-folders" + suffix);
        TfrmStatDir table(scan);
        SavePicture(&table, "statistics-table" + suffix);

        // Seven-digit counts everywhere.
        ScanResults large = SampleScan(false);
        // Counts of seven digits, so the tables' widest cells can be checked.
        large.ScanGroupCounts = {9999999, 1234567, 0, 7654321, 0, 0, 2345678, 0, 1000000};
        large.ScanSizeClassCounts = {3456789, 1234567, 2345678, 0, 0, 0, 0, 0, 4567890};
        large.ScanFiles = 9999999;
        large.ScanFound = large.Images();
        large.ScanFolders = 1234567;
        TfrmStat crowded(mainWindow, smFolderScan, large.ScannedFolder, ImageListTotals{}, large);
        SavePicture(&crowded, "statistics-seven-digits" + suffix);
        // Every cell fits its section, and the tables keep their margin to the window's edges.
        for (const char *name : {"tblGroups", "tblSizes"}) {
            auto *table = crowded.findChild<StatisticsTable *>(name);
            QVERIFY(table);
            // Each cell keeps CellMargin on both sides within its section.
            const int room = 2 * StatisticsTable::CellMargin;
            QVERIFY2(table->widestCell(0) + room <= table->firstSectionWidth(), name);
            QVERIFY2(table->widestCell(1) + room <= table->width() - table->firstSectionWidth(), name);
            const QRect inWindow(table->mapTo(&crowded, QPoint(0, 0)), table->size());
            // Each table keeps more than 8 pixels to the window's left and right edges.
            QVERIFY2(inWindow.left() >= 8 && inWindow.right() < crowded.width() - 8, name);
        }
    }
};

QTEST_MAIN(TestStatWindows)
#include "tst_statwindows.moc"
