/*
 * Tests ImageListModel on real files written to scratch folders. It checks which rows a load
 * yields and what their cells show, and the totals a load counts whether it runs to its end or is
 * stopped. It also checks how sorting by key, header clicks and reloads change the row order and
 * the sort state, and that positions hold beyond 16 bits. initTestCase writes the folders once,
 * and each test builds its own model or view over them.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QSignalSpy>

#include <memory>

#include "core/text/Language.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WidgetPictures.h"
#include "windows/main/ImageListView.h"
#include "windows/main/SortArrows.h"
#include "tests/support/TestPictures.h"

using namespace quillet;
using namespace quillet::test;

namespace {

// Reads one cell through the model's data(), as a view would, and converts it to text.
QString Cell(const ImageListModel &model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

// Searches the name column from the top, which shows names without their extension ("Wide" for
// Wide.PnG); gives -1 when no row matches.
int RowOfName(const ImageListModel &model, const QString &name)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (Cell(model, row, ImageListModel::NameColumn) == name)
            return row;
    }
    return -1;
}

QStringList NamesInOrder(const ImageListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << Cell(model, row, ImageListModel::NameColumn);
    return names;
}

// Clicks the middle of the section so the press lands on it whatever the section widths; the view
// must be shown for the sections to have positions.
void ClickHeader(ImageListView &view, int section)
{
    QHeaderView *header = view.header();
    const QPoint point(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
}

}  // namespace

class TestImageListModel : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> folder_;  // seven images and one other file
    std::unique_ptr<Scratch> single_;  // one image

private slots:
    void initTestCase()
    {
        // Width and height cells are compared with comma-grouped text such as "1,234", so the
        // default locale is fixed before any model formats a number.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        folder_ = std::make_unique<Scratch>();
        folder_->Write("Wide.PnG", PngBytes(1234, 20));
        folder_->Write("small.gif", GifBytes(16, 16));
        folder_->Write("huge.png", PngBytes(70000, 3));
        // A .jpg holding text gives the unreadable row; notes.txt is counted as seen but not
        // listed, so this folder yields 7 rows from 8 files.
        folder_->Write("broken.jpg", "no picture here");
        folder_->Write("icon.ico", IcoBytes(32, 32));
        folder_->Write("photo.jpeg", JpegBytes(64, 40));
        folder_->Write("Фото.bmp", BmpBytes(800, 600));
        folder_->Write("notes.txt", "text");
        single_ = std::make_unique<Scratch>();
        single_->Write("only.gif", GifBytes(5, 5));
    }

    void rowsOfAFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("sizeClass");
        // Each row gives the shown name, the file on disk, the extension caption, width and height
        // text, and the expected group and size class; a file that cannot be read expects igNone,
        // scUnknown and 0 x 0.
        QTest::newRow("odd-case extension") << "Wide" << "Wide.PnG" << "PNG" << "1,234" << "20" << int(igPng) << int(scOther);
        QTest::newRow("beyond 16 bits") << "huge" << "huge.png" << "PNG" << "70,000" << "3" << int(igPng) << int(scOther);
        QTest::newRow("square 16") << "small" << "small.gif" << "GIF" << "16" << "16" << int(igGif) << int(sc16);
        QTest::newRow("unreadable") << "broken" << "broken.jpg" << "JPG" << "0" << "0" << int(igNone) << int(scUnknown);
        QTest::newRow("jpeg") << "photo" << "photo.jpeg" << "JPEG" << "64" << "40" << int(igJpeg) << int(scOther);
        QTest::newRow("Cyrillic name") << "Фото" << "Фото.bmp" << "BMP" << "800" << "600" << int(igBmp) << int(scOther);
    }

    void rowsOfAFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, group);
        QFETCH(int, sizeClass);

        ImageListView view;
        ImageListModel &model = view.Model();
        // Filter index 0 takes every supported kind, so only the text file is left out, hence 7
        // rows.
        QVERIFY(model.LoadImageList(folder_->Path(), 0));
        QCOMPARE(model.rowCount(), 7);
        const int row = RowOfName(model, name);
        QVERIFY(row >= 0);
        QCOMPARE(Cell(model, row, ImageListModel::ExtColumn), caption);
        QCOMPARE(Cell(model, row, ImageListModel::WidthColumn), width);
        QCOMPARE(Cell(model, row, ImageListModel::HeightColumn), height);
        QVERIFY(!model.data(model.index(row, ImageListModel::ExtColumn), Qt::DecorationRole).value<QIcon>().isNull());
        const ImageListModel::RowData data = model.DataOfRow(row);
        QCOMPARE(int(data.Group), group);
        QCOMPARE(int(data.Class), sizeClass);
        // With no sort applied, rows stay in listing order, so PositionRole equals the row.
        QCOMPARE(model.data(model.index(row, 0), ImageListModel::PositionRole).toULongLong(), qulonglong(row));

        // The selected file is the one on disk, not one rebuilt from the upper-case caption.
        view.selectionModel()->select(model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(view.SelectedCount(), std::size_t(1));
        QCOMPARE(view.CurrentFile(), folder_->Path(file.toStdString()));
        // ListState is compared as the listed row count, the selected count and a third member
        // left empty here.
        QVERIFY(view.State() == (ListState{std::size_t(model.RowCountOfList()), 1, {}}));
        // (row + 1) % 7 wraps the last row onto row 0, so the second pick is always a different
        // row.
        view.selectionModel()->select(model.index((row + 1) % 7, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(view.SelectedCount(), std::size_t(2));
        // With two rows selected there is no single current file, so CurrentFile gives an empty
        // string.
        QCOMPARE(view.CurrentFile(), std::string());
        QVERIFY(view.State() == (ListState{std::size_t(model.RowCountOfList()), 2, {}}));
    }

    void totalsOfALoad_data()
    {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<int>("stopAt");  // -1: the load runs to its end
        QTest::addColumn<int>("rows");
        QTest::newRow("complete") << 0 << -1 << 7;
        QTest::newRow("nothing under the filter") << int(igWmf) << -1 << 0;
        // The callback returns false at index stopAt, so a stop at 4 keeps rows 0 to 3 and the
        // load reports itself incomplete; a stop at 0 keeps none.
        QTest::newRow("stopped early") << 0 << 4 << 4;
        QTest::newRow("stopped at once") << 0 << 0 << 0;
    }

    void totalsOfALoad()
    {
        QFETCH(int, filterIndex);
        QFETCH(int, stopAt);
        QFETCH(int, rows);
        ImageListModel model;
        // The callback gets the index of each file about to be added and returns whether to go on;
        // its second argument is ignored here.
        const bool complete = model.LoadImageList(folder_->Path(), filterIndex, [&](std::size_t index, std::size_t) {
            return int(index) != stopAt;
        });
        QCOMPARE(complete, stopAt < 0);
        QCOMPARE(model.rowCount(), rows);
        GroupCountArray groupRows{};
        std::uint64_t classTotal = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            ++groupRows[model.DataOfRow(row).Group];
        for (std::uint64_t count : model.SizeClassCounts())
            classTotal += count;
        // Size-class counts cover only the listed rows, while FilesSeen counts all 8 files, the
        // text file included, however early the load stopped.
        QCOMPARE(classTotal, std::uint64_t(rows));
        QCOMPARE(model.Totals().FilesSeen, std::uint64_t(8));
        // Every group from 1 up must match a count made from the listed rows themselves.
        for (int group = 1; group < ImageGroupCount; ++group)
            QCOMPARE(model.GroupCounts()[group], groupRows[group]);
        // Group 0 takes every file seen only once a load of some files completes.
        QCOMPARE(model.GroupCounts()[igNone], complete && rows > 0 ? std::uint64_t(8) : groupRows[igNone]);
    }

    void fewerThanTwoFilesResetTheSort()
    {
        ImageListModel model;
        QVERIFY(model.LoadImageList(folder_->Path(), 0));
        const QStringList listingOrder = NamesInOrder(model);
        // A first sort on a key runs ascending, which SortState records as direction 0.
        model.SortByKey(skHeight);
        QCOMPARE(model.Sort(), (SortState{skHeight, 0}));
        QSignalSpy sortChanges(&model, &ImageListModel::sortChanged);

        // A reload keeps the sort state and its arrow but shows the listing order.
        QVERIFY(model.LoadImageList(folder_->Path(), 0));
        QCOMPARE(model.Sort(), (SortState{skHeight, 0}));
        QCOMPARE(NamesInOrder(model), listingOrder);
        QVERIFY(!model.headerData(skHeight, Qt::Horizontal, SortArrowRole).value<QIcon>().isNull());
        // A reload that keeps the sort emits no sortChanged.
        QCOMPARE(sortChanges.count(), 0);

        // One row is fewer than two, so this load resets the sort to its default, emits
        // sortChanged once and drops the arrow.
        QVERIFY(model.LoadImageList(single_->Path(), 0));
        QCOMPARE(model.Sort(), SortState{});
        QCOMPARE(sortChanges.count(), 1);
        QVERIFY(model.headerData(skHeight, Qt::Horizontal, SortArrowRole).isNull());
        model.SortByKey(skWidth);  // one row: nothing to sort
        QCOMPARE(model.Sort(), SortState{});

        // An empty result, here no WMF files, also leaves the sort at its default.
        QVERIFY(model.LoadImageList(folder_->Path(), int(igWmf)));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.Sort(), SortState{});
    }

    void headerClicksSortAndTheSelectionFollows()
    {
        ImageListView view;
        ImageListModel &model = view.Model();
        // The header needs a shown, exposed view before its sections have screen positions for a
        // click to hit.
        view.resize(420, 230);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(model.LoadImageList(folder_->Path(), 0));
        view.selectionModel()->select(model.index(RowOfName(model, "small"), 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

        ClickHeader(view, ImageListModel::WidthColumn);
        QCOMPARE(model.Sort(), (SortState{skWidth, 0}));
        // Ascending by width: broken 0, small 16, icon 32, photo 64, Фото 800, Wide 1234, huge
        // 70000.
        QCOMPARE(NamesInOrder(model), (QStringList{"broken", "small", "icon", "photo", "Фото", "Wide", "huge"}));
        // The selection follows the file, not the row number, across the reordering.
        QCOMPARE(view.CurrentFile(), folder_->Path("small.gif"));
        QCOMPARE(model.headerData(skWidth, Qt::Horizontal, SortArrowRole).value<QIcon>().cacheKey(), ArrowDownIcon().cacheKey());
        // The sorted width caption aligns left, while the unsorted height caption stays
        // right-aligned.
        QCOMPARE(model.headerData(skWidth, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(model.headerData(skHeight, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(model.headerData(skHeight, Qt::Horizontal, SortArrowRole).isNull());

        QVERIFY(test::SaveGrab(view, "mainlist-sorted-by-width.png"));

        // A second click on the same section flips the direction to 1 and reverses the order.
        ClickHeader(view, ImageListModel::WidthColumn);
        QCOMPARE(model.Sort(), (SortState{skWidth, 1}));
        QCOMPARE(NamesInOrder(model), (QStringList{"huge", "Wide", "Фото", "photo", "icon", "small", "broken"}));
        QCOMPARE(model.headerData(skWidth, Qt::Horizontal, SortArrowRole).value<QIcon>().cacheKey(), ArrowUpIcon().cacheKey());

        ClickHeader(view, ImageListModel::NameColumn);
        QCOMPARE(model.Sort(), (SortState{skName, 0}));
        // Names sort without regard to case (small before Wide), and the Cyrillic name comes after
        // the Latin ones.
        QCOMPARE(NamesInOrder(model), (QStringList{"broken", "huge", "icon", "photo", "small", "Wide", "Фото"}));
        QCOMPARE(view.CurrentFile(), folder_->Path("small.gif"));

        // SortUnsorted returns to listing order, where each row's Position is its own index again.
        model.SortUnsorted();
        QCOMPARE(model.Sort(), SortState{});
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.DataOfRow(row).Position, std::size_t(row));
        QCOMPARE(view.CurrentFile(), folder_->Path("small.gif"));

        // Header captions are fetched anew on each call, so the switch shows at once; English is
        // set back for the tests that follow.
        LanguageSwitch::Instance().SetLanguage(Russian);
        QCOMPARE(model.headerData(skWidth, Qt::Horizontal).toString(), QString("Ширина"));
        LanguageSwitch::Instance().SetLanguage(English);
        QCOMPARE(model.headerData(skName, Qt::Horizontal).toString(), QString("File name"));
    }

    // The ranks a sort keeps belong to the rows they were made from: new rows of the
    // same count sort by their own names.
    void newRowsSortByTheirOwnNames()
    {
        // Builds rows with only a name set; size, group and kind keep their defaults.
        auto rowsNamed = [](std::initializer_list<const char *> names) {
            std::vector<ImageRow> rows;
            for (const char *name : names) {
                rows.emplace_back();
                rows.back().Name = name;
            }
            return rows;
        };
        ImageListModel model;
        model.SetRows("/a/", rowsNamed({"b.png", "c.png", "a.png"}), ImageListTotals{}, 3);
        model.SortByKey(skName);
        QCOMPARE(NamesInOrder(model), (QStringList{"a", "b", "c"}));
        // Same count of rows, but SetRows shows them in the given order; the kept name sort does
        // not reorder them until ApplySort.
        model.SetRows("/b/", rowsNamed({"z.png", "x.png", "y.png"}), ImageListTotals{}, 3);
        QCOMPARE(NamesInOrder(model), (QStringList{"z", "x", "y"}));
        QCOMPARE(model.RowOfPosition(1), 1);
        model.ApplySort();
        QCOMPARE(NamesInOrder(model), (QStringList{"x", "y", "z"}));
        // After sorting to x, y, z, position 0 (z) sits in row 2.
        QCOMPARE(model.RowOfPosition(0), 2);
        model.SortReverse();
        QCOMPARE(NamesInOrder(model), (QStringList{"z", "y", "x"}));
    }

    void positionsBeyond16Bits()
    {
        // More rows than 16 bits can number: the last one keeps its own position.
        const std::size_t count = 70001;
        // Widths run from 70001 down to 1, so an ascending width sort puts the last row, position
        // 70000, first.
        std::vector<ImageRow> rows(count);
        for (std::size_t i = 0; i < count; ++i) {
            rows[i].Name = "p" + std::to_string(i) + ".png";
            rows[i].Size = {std::uint32_t(count - i), 1, false};
            rows[i].Group = igPng;
        }
        ImageListModel model;
        model.SetRows("/pictures/", std::move(rows), ImageListTotals{}, count);
        model.SortByKey(skWidth);
        // count - 1 = 70000 needs more than 16 bits; kept in 16 bits it would wrap to 70000 -
        // 65536 = 4464.
        QCOMPARE(model.DataOfRow(0).Position, count - 1);
        QCOMPARE(model.data(model.index(0, 0), ImageListModel::PositionRole).toULongLong(), qulonglong(count - 1));
        QCOMPARE(model.DataOfRow(0).Group, igPng);
        // FilePath joins the folder given to SetRows with the row's file name.
        QCOMPARE(model.FilePath(0), std::string("/pictures/p70000.png"));
        // RowOfPosition maps back the other way: position 0 now sits in the last row.
        QCOMPARE(model.RowOfPosition(0), int(count - 1));
    }
};

QTEST_MAIN(TestImageListModel)
#include "tst_imagelistmodel.moc"
