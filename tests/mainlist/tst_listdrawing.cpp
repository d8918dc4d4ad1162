/*
 * Tests how the main list, its filter box and its popup menu draw and behave. It covers the fonts
 * and colours the delegate picks per cell, column widths against the numbers shown, and the sort
 * arrow in the header. It also covers row shading under the Line option, the pieces and colours of
 * filter items, and which popup items a selection allows. Most tests fill an ImageListView through
 * ListFixture, apply ApplyListDrawing, show it and inspect grabbed pixels, and some save pictures
 * for the gallery. cleanup restores English and the Line option after each test so the shared
 * singletons carry nothing over.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include "core/settings/Settings.h"
#include "core/text/Language.h"
#include "tests/mainlist/ListFixture.h"
#include "tests/support/WidgetPictures.h"
#include "ui/menus/ImageMenu.h"
#include "windows/main/FilterComboBox.h"
#include "windows/main/ImageListDrawing.h"
#include "windows/main/ImageListView.h"
#include "windows/main/ListPopupMenu.h"
#include "windows/main/SortArrows.h"
#include "tests/support/TestPictures.h"

using namespace quillet;
using test::FillList;
using test::MakeFilterBox;
using test::Row;
using test::SelectRows;

namespace {

// Tags saved picture names with the interface language, so each language's pictures are kept
// apart.
QString Suffix() { return LanguageIndex() == English ? QStringLiteral("en") : QStringLiteral("ru"); }

// The delegate's choice for one cell.
class ProbeDelegate : public ImageListDelegate {
public:
    // initStyleOption is protected; this subclass hands out the option it fills (font, palette,
    // font metrics) without painting anything.
    QStyleOptionViewItem Cell(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option;
    }
};

// The colour a row shows at the right end of its name cell, where no text reaches.
QColor RowGround(ImageListView &list, const QImage &image, int row)
{
    const QRect cell = list.visualRect(list.Model().index(row, ImageListModel::NameColumn));
    // Three pixels in from the viewport's right edge at the row's centre, mapped into view
    // coordinates because the image is a grab of the whole view.
    const QPoint inViewport(list.viewport()->width() - 3, cell.center().y());
    return image.pixelColor(list.viewport()->mapTo(&list, inViewport));
}

// Concatenates the text of every piece, or with highlightedOnly of only those marked Highlighted.
QString Joined(const QList<FilterPiece> &pieces, bool highlightedOnly = false)
{
    QString text;
    for (const FilterPiece &piece : pieces)
        if (!highlightedOnly || piece.Highlighted)
            text += piece.Text;
    return text;
}

// Whether the image has a pixel of exactly this colour.
bool HasColour(const QImage &image, QRgb colour)
{
    // Alpha is masked off, so only the red, green and blue parts are compared.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

}  // namespace

// Lets a vector of rows travel through a QTest data column.
Q_DECLARE_METATYPE(std::vector<quillet::ImageRow>)

class TestListDrawing : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        LanguageSwitch::Instance().SetLanguage(English);
        // Members not named in the designated initializer take their default values.
        Settings::Instance().setOptions({.Line = true});
    }

    void cellFonts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("family");
        // Rows come from FillList: row 0 is 1920 x 1080, row 1 is 0 x 32 and row 4 is 0 x 0;
        // columns 0 to 3 are extension, width, height and name.
        const QColor maroon(0x80, 0, 0);
        QTest::newRow("ext") << 0 << 0 << true << maroon << "Tahoma";
        QTest::newRow("known width") << 0 << 1 << false << QColor(Qt::black) << "Tahoma";
        QTest::newRow("known height") << 0 << 2 << false << QColor(Qt::black) << "Tahoma";
        QTest::newRow("name") << 0 << 3 << false << QColor(Qt::blue) << "MS Sans Serif";
        // Width 0, height 32: both numbers red and bold.
        QTest::newRow("0 x 32, width") << 1 << 1 << true << QColor(Qt::red) << "Tahoma";
        QTest::newRow("0 x 32, height") << 1 << 2 << true << QColor(Qt::red) << "Tahoma";
        QTest::newRow("0 x 32, name") << 1 << 3 << false << QColor(Qt::blue) << "MS Sans Serif";
        QTest::newRow("0 x 32, ext") << 1 << 0 << true << maroon << "Tahoma";
        // A zero height is drawn bold and red as well, even with a zero width beside it.
        QTest::newRow("0 x 0, height") << 4 << 2 << true << QColor(Qt::red) << "Tahoma";
    }
    void cellFonts()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        QFETCH(QString, family);
        ImageListView list;
        FillList(list);
        ProbeDelegate delegate;
        const QStyleOptionViewItem cell = delegate.Cell(list.Model().index(row, column));
        QCOMPARE(cell.font.bold(), bold);
        // Every cell uses a 13-pixel font, and the option's metrics must be those of its own font,
        // because the widths are measured with them.
        QCOMPARE(cell.font.pixelSize(), 13);
        QCOMPARE(cell.font.family(), family);
        QCOMPARE(cell.palette.color(QPalette::Text), colour);
        QCOMPARE(cell.fontMetrics.height(), QFontMetrics(cell.font).height());
    }

    // The largest 32-bit size, grouped as the locale groups it, fits its cell whole.
    void widestSizeFits_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void widestSizeFits()
    {
        QFETCH(QLocale, locale);
        // The default locale is kept to be restored at the end; later tests would otherwise format
        // numbers in this one.
        const QLocale before;
        QLocale::setDefault(locale);
        ImageListView list;
        ApplyListDrawing(&list);
        std::vector<ImageRow> rows = {Row("huge.png", ikPng, igPng, UINT32_MAX, UINT32_MAX)};
        list.Model().SetRows("/nowhere/", std::move(rows), ImageListTotals{}, 1);
        // Room on each side of the text: the style's focus frame margin plus one pixel, counted
        // twice in needed below.
        const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
        ProbeDelegate delegate;
        for (int column : {int(ImageListModel::WidthColumn), int(ImageListModel::HeightColumn)}) {
            const QModelIndex cell = list.Model().index(0, column);
            const QString text = cell.data().toString();
            // The cell shows the full number 4294967295 with the locale's group separators.
            QCOMPARE(text, locale.toString(qulonglong(UINT32_MAX)));
            const int needed = delegate.Cell(cell).fontMetrics.horizontalAdvance(text) + 2 * margin;
            QVERIFY2(list.header()->sectionSize(column) >= needed,
                     qPrintable(QStringLiteral("%1 needs %2").arg(text).arg(needed)));
        }
        QLocale::setDefault(before);
    }

    // The columns fit the rows shown: their design widths for ordinary sizes, wider only
    // for what the rows hold, narrower again for the next folder; the file names keep
    // the rest, and a list of the main window's width scrolls sideways never.
    void columnsFitTheRowsShown_data()
    {
        QTest::addColumn<std::vector<ImageRow>>("rows");
        QTest::addColumn<bool>("wider");  // the width column needs more than its design width
        QTest::newRow("empty") << std::vector<ImageRow>{} << false;
        // 65535 and 999 are the largest numbers here, and they still fit the design widths.
        QTest::newRow("ordinary") << std::vector<ImageRow>{Row("a.jpg", ikJpg, igJpg, 1920, 1080),
                                                           Row("b.png", ikPng, igPng, 0, 32),
                                                           Row("c.gif", ikGif, igGif, 65535, 999)}
                                  << false;
        // 4000000000 has ten digits, more than the width column's design width holds; its height
        // of 7 stays narrow.
        QTest::newRow("ten-digit width") << std::vector<ImageRow>{Row("a.jpg", ikJpg, igJpg, 1920, 1080),
                                                                  Row("huge.png", ikPng, igPng, 4000000000u, 7)}
                                         << true;
    }
    void columnsFitTheRowsShown()
    {
        QFETCH(std::vector<ImageRow>, rows);
        QFETCH(bool, wider);
        QWidget window;
        window.resize(330, 200);
        auto *list = new ImageListView(&window);
        list->setGeometry(0, 0, 330, 200);
        ApplyListDrawing(list);
        // A folder of large numbers first: the columns must narrow again for these rows.
        list->Model().SetRows("/nowhere/", {Row("big.tiff", ikTiff, igTiff, UINT32_MAX, UINT32_MAX)}, ImageListTotals{}, 1);
        const std::size_t count = rows.size();
        list->Model().SetRows("/nowhere/", rows, ImageListTotals{}, count);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView *header = list->header();
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        ProbeDelegate delegate;
        for (int column : {int(ImageListModel::WidthColumn), int(ImageListModel::HeightColumn)}) {
            // A number column never drops below its design width.
            QVERIFY(header->sectionSize(column) >= ImageListView::DesignColumnWidth(column));
            int needed = 0;
            for (int row = 0; row < int(count); ++row) {
                const QModelIndex cell = list->Model().index(row, column);
                needed = std::max(needed, delegate.Cell(cell).fontMetrics.horizontalAdvance(cell.data().toString()) + 2 * margin);
            }
            QVERIFY2(header->sectionSize(column) >= needed, qPrintable(QString::number(needed)));
            // Only the width column of the ten-digit case may grow; every other number column must
            // sit exactly at design width, which shows it narrowed back after the UINT32_MAX
            // folder.
            if (!wider || column == ImageListModel::HeightColumn)
                QCOMPARE(header->sectionSize(column), ImageListView::DesignColumnWidth(column));
        }
        QVERIFY(header->sectionSize(ImageListModel::ExtColumn) >= ImageListView::DesignColumnWidth(ImageListModel::ExtColumn));
        if (!wider) {
            const int ext = header->sectionSize(ImageListModel::ExtColumn);
            QVERIFY2(ext <= 80, qPrintable(QString::number(ext)));  // three or four letters beside an icon
            // The name column takes the viewport width left after the extension column and two
            // fixed amounts, so the list has nothing to scroll sideways.
            QCOMPARE(header->sectionSize(ImageListModel::NameColumn), list->viewport()->width() - ext - 58 - 57);
            QVERIFY(!list->horizontalScrollBar()->isVisible());
        }
        // Every extension listed shows whole beside its icon.
        for (int row = 0; row < int(count); ++row) {
            const QModelIndex cell = list->Model().index(row, ImageListModel::ExtColumn);
            // The room needed is the small icon, the extension text and both margins.
            const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
            QVERIFY(header->sectionSize(ImageListModel::ExtColumn) >=
                    icon + delegate.Cell(cell).fontMetrics.horizontalAdvance(cell.data().toString()) + 2 * margin);
        }
    }

    // With the newer kinds the box holds 15 items; dropped down it shows 11 of them and
    // scrolls to the rest, whatever the desktop style does with combo boxes.
    void filterDropsDownElevenItems()
    {
        QWidget window;
        window.resize(260, 120);
        FilterComboBox *box = MakeFilterBox(&window);
        // Values 9 to 14 add six items to the nine from MakeFilterBox, making 15.
        for (int value = 9; value <= 14; ++value)
            box->addItem(QStringLiteral("kind %1").arg(value), value);
        QCOMPARE(box->count(), 15);
        box->setGeometry(5, 5, 240, 24);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The dropped list lives in a window of its own; QTRY_VERIFY waits until it shows.
        box->showPopup();
        QWidget *popup = box->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QAbstractItemView *view = box->view();
        QCOMPARE(view->visualRect(box->model()->index(0, 0)).height(), 18);
        // Items 18 pixels high with room for 11 of them leave 4 of the 15 to scroll to; the
        // integer division tolerates up to 17 spare pixels.
        QCOMPARE(view->viewport()->height() / 18, 11);
        QVERIFY(view->verticalScrollBar()->isVisible());
        QCOMPARE(view->verticalScrollBar()->maximum() - view->verticalScrollBar()->minimum() > 0, true);
        box->hidePopup();
    }

    // The sorted column's arrow shows whole, also where the caption has to give way.
    void sortArrowKeepsItsRoom_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");  // 0: as the list makes it
        QTest::addColumn<QString>("picture");
        QTest::newRow("Ширина") << int(Russian) << int(ImageListModel::WidthColumn) << 0 << "width";
        QTest::newRow("Высота") << int(Russian) << int(ImageListModel::HeightColumn) << 0 << "height";
        // The narrowed sections check that the caption, not the arrow, gives way: 40 pixels for
        // Width, 45 for File name.
        QTest::newRow("narrowed Width") << int(English) << int(ImageListModel::WidthColumn) << 40 << "width-narrow";
        QTest::newRow("narrowed File name") << int(English) << int(ImageListModel::NameColumn) << 45 << "name-narrow";
        QTest::newRow("Ext, room to spare") << int(English) << int(ImageListModel::ExtColumn) << 0 << "ext";
    }
    void sortArrowKeepsItsRoom()
    {
        QFETCH(int, language);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(QString, picture);
        LanguageSwitch::Instance().SetLanguage(language);
        QWidget window;
        window.resize(420, 160);
        auto *list = new ImageListView(&window);
        list->setGeometry(5, 5, 410, 150);
        ApplyListDrawing(list);
        FillList(*list);
        QHeaderView *header = list->header();
        // Without stretch, the last section keeps the width set here instead of filling the rest
        // of the header.
        header->setStretchLastSection(false);
        if (width > 0)
            header->resizeSection(column, width);
        // The sort key is the column number, so the arrow is drawn in this section.
        list->Model().SortByKey(column);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = header->grab().toImage();
        QVERIFY(image.save(test::PictureFolder() +
                           QStringLiteral("/header-arrow-%1-%2.png").arg(picture, Suffix())));
        const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
        const QImage arrow = ArrowDownImage();
        // Counts pure red pixels in the arrow image and in the grabbed section; equal counts mean
        // the arrow shows whole, which holds only while nothing else in the section is pure red.
        int arrowRed = 0, shownRed = 0;
        for (int y = 0; y < arrow.height(); ++y)
            for (int x = 0; x < arrow.width(); ++x)
                arrowRed += arrow.pixel(x, y) == qRgb(255, 0, 0);
        for (int y = section.top(); y <= section.bottom(); ++y)
            for (int x = section.left(); x < section.right(); ++x)  // the last column is the divider
                shownRed += (image.pixel(x * image.devicePixelRatio(), y * image.devicePixelRatio()) & 0xFFFFFF) == 0xFF0000;
        QCOMPARE(shownRed, arrowRed);
    }

    // Odd rows shaded while "Line" is on; a repaint after the option changes shows it.
    void rowShading()
    {
        ImageListView list;
        ApplyListDrawing(&list);
        FillList(list);
        list.setGeometry(300, 300, 360, 200);  // away from the pointer, which would light a row
        // Moving the pointer to the screen corner keeps hover highlighting off the rows.
        QCursor::setPos(0, 0);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QColor shade = RowShadeColour();
        list.selectionModel()->clearCurrentIndex();  // the style marks the current row
        const QColor ground = list.palette().color(QPalette::Base);
        // The shade must differ from the base colour, or the checks below could not tell the two
        // apart.
        QVERIFY(shade != ground);

        Settings::Instance().setOptions({.Line = true});
        list.viewport()->update();
        QImage image = list.grab().toImage();
        QVERIFY(test::SavePicture(image, QStringLiteral("mainlist-drawing-shaded.png")));
        // Odd row indices 1, 3 and 5 are the shaded ones.
        for (int row = 0; row < 6; ++row)
            QCOMPARE(RowGround(list, image, row), row % 2 ? shade : ground);

        Settings::Instance().setOptions({.Line = false});
        list.viewport()->update();
        image = list.grab().toImage();
        for (int row = 0; row < 6; ++row)
            QCOMPARE(RowGround(list, image, row), ground);
        QVERIFY(test::SavePicture(image, QStringLiteral("mainlist-drawing-plain.png")));

        // A selected row keeps the selection colours, shaded or not.
        Settings::Instance().setOptions({.Line = true});
        SelectRows(list, {1, 2});
        list.viewport()->update();
        image = list.grab().toImage();
        // Row 1 is odd and so would be shaded, but the selection colour must win.
        QCOMPARE(RowGround(list, image, 1), list.palette().color(QPalette::Highlight));
        QVERIFY(test::SavePicture(image, QStringLiteral("mainlist-drawing-selected.png")));
    }

    // The 0 x 32 row's numbers are drawn red; the known sizes of the row above are not.
    void redSizesDrawn()
    {
        ImageListView list;
        ApplyListDrawing(&list);
        FillList(list);
        list.resize(360, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.grab().toImage();
        auto cellImage = [&](int row, int column) {
            // visualRect is in viewport coordinates, so the cell is moved into the view's
            // coordinates before it is copied from the grab.
            QRect cell = list.visualRect(list.Model().index(row, column));
            cell.moveTopLeft(list.viewport()->mapTo(&list, cell.topLeft()));
            return image.copy(cell);
        };
        // Row 1 is 0 x 32, so both of its numbers are red; row 0 is 1920 x 1080 and shows no pure
        // red.
        QVERIFY(HasColour(cellImage(1, ImageListModel::WidthColumn), qRgb(255, 0, 0)));
        QVERIFY(HasColour(cellImage(1, ImageListModel::HeightColumn), qRgb(255, 0, 0)));
        QVERIFY(!HasColour(cellImage(0, ImageListModel::HeightColumn), qRgb(255, 0, 0)));
    }

    void filterPieces_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("reads");
        QTest::addColumn<QString>("highlighted");
        // "ICO" and then the rest of "Icon": the letters read " ICOn File".
        QTest::newRow("ICO") << 1 << " ICOn File" << " ICO";
        // Highlighted letters need not start words: " BitMap" gives B, M and P.
        QTest::newRow("BMP") << 2 << " BitMap Picture" << " BMP";
        QTest::newRow("GIF") << 3 << " Graphics Interchange Format" << " GIF";
        QTest::newRow("JPG") << 4 << " Joint Photographic Group" << " JPG";
        QTest::newRow("JPEG") << 5 << " Joint Photographic Experts Group" << " JPEG";
        QTest::newRow("PNG") << 6 << " Portable Network Graphics" << " PNG";
        QTest::newRow("EMF") << 7 << " Enhanced Windows MetaFile" << " EMF";
        QTest::newRow("WMF") << 8 << " Windows MetaFile" << " WMF";
        // The newer kinds, with "More kinds".
        QTest::newRow("WEBP") << 9 << " WebP Picture" << " WebP";
        QTest::newRow("AVIF") << 10 << " AV1 Image File Format" << " AVIF";
        // The highlighted text can differ from the row's name: HEIC reads HEIF.
        QTest::newRow("HEIC") << 11 << " High Efficiency Image File Format" << " HEIF";
        QTest::newRow("JXL") << 12 << " JPEG XL" << " JXL";
        QTest::newRow("TIFF") << 13 << " Tagged Image File Format" << " TIFF";
        QTest::newRow("SVG") << 14 << " Scalable Vector Graphics" << " SVG";
        // A value past the last kind gives no pieces, so both texts are empty.
        QTest::newRow("none") << 15 << "" << "";
    }
    void filterPieces()
    {
        QFETCH(int, value);
        QFETCH(QString, reads);
        QFETCH(QString, highlighted);
        QCOMPARE(Joined(FilterItemPieces(value)), reads);
        QCOMPARE(Joined(FilterItemPieces(value), true), highlighted);
    }

    // Item 0 in the interface language, repainted when it changes.
    void filterAllFilesFollowsLanguage()
    {
        QCOMPARE(Joined(FilterItemPieces(0)), QStringLiteral(" All Supported Files"));
        QWidget window;
        FilterComboBox *box = MakeFilterBox(&window);
        box->setGeometry(0, 0, 220, 24);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage english = box->grab().toImage();
        LanguageSwitch::Instance().SetLanguage(Russian);
        QCOMPARE(Joined(FilterItemPieces(0)), QStringLiteral(" Все поддерживаемые файлы"));
        QVERIFY(FilterItemPieces(0).first().Text.size() <= 26);  // the blank and at most 25 characters
        // The box repaints on the language switch, so its picture must change.
        QVERIFY(box->grab().toImage() != english);
    }

    // The PNG item: P, N and G in fuchsia bold, the rest black.
    void filterItemDrawn()
    {
        QImage image(260, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(13);
        {
            QPainter painter(&image);
            // Value 6 is the PNG item; the checks below assume its text starts at x = 2 with a
            // leading blank in bold.
            DrawFilterItem(&painter, image.rect(), 6, font);
        }
        // Fuchsia exactly where the highlighted pieces are written.
        const QFontMetrics regular(font);
        QFont boldFont = font;
        boldFont.setBold(true);
        const QFontMetrics bold(boldFont);
        // P ends after the bold " P" drawn from x = 2, and N begins after the regular "ortable "
        // that follows it.
        const int pEnd = 2 + bold.horizontalAdvance(QStringLiteral(" P"));
        const int nStart = pEnd + regular.horizontalAdvance(QStringLiteral("ortable "));
        QVERIFY(HasColour(image.copy(2, 0, pEnd - 2, 18), qRgb(255, 0, 255)));
        // A pixel is left out at each end, so the anti-aliased edges of P and N stay out of the
        // stretch that must be black only.
        QVERIFY(!HasColour(image.copy(pEnd + 1, 0, nStart - pEnd - 2, 18), qRgb(255, 0, 255)));
        QVERIFY(HasColour(image.copy(pEnd + 1, 0, nStart - pEnd - 2, 18), qRgb(0, 0, 0)));
        QVERIFY(HasColour(image.copy(nStart, 0, bold.horizontalAdvance(QStringLiteral("N")), 18), qRgb(255, 0, 255)));
    }

    void popupItems_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one") << 1
                             << QStringList{"pmViewing", "pmViewingWith", "pmSelectAll", "pmCopyFile", "pmPropertiesFile"};
        QTest::newRow("two") << 2 << QStringList{"pmSelectAll", "pmCopyFile"};
        QTest::newRow("three") << 3 << QStringList{"pmSelectAll", "pmCopyFile"};
    }
    // A right press opens the menu with the items the selection allows, at the press.
    void popupItems()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, shown);
        ImageListView list;
        FillList(list);
        QAction selectAll(QStringLiteral("select all"));
        QSignalSpy selectAllRuns(&selectAll, &QAction::triggered);
        // The lookup gives the menu an action for each command; only SelectAll has one here, so
        // copy stays disabled.
        ListPopupMenu menu(&list, [&](CommandId id) { return id == CommandId::SelectAll ? &selectAll : nullptr; });
        list.resize(360, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QList<int> rows;
        for (int row = 0; row < selected; ++row)
            rows.append(row * 2);
        list.selectionModel()->clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.Model().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QPoint press = list.visualRect(list.Model().index(rows.last(), 3)).center();
        QTest::mousePress(list.viewport(), Qt::RightButton, {}, press);
        QTRY_VERIFY(menu.pmListView->isVisible());
        QCOMPARE(list.SelectedCount(), std::size_t(selected));
        // The menu keeps the press in global screen coordinates.
        QCOMPARE(menu.ListPopupPoint(), list.viewport()->mapToGlobal(press));
        QStringList visible;
        // Hidden items and separators are skipped, and each item is named by its objectName.
        for (QAction *item : menu.pmListView->actions())
            if (item->isVisible() && !item->isSeparator())
                visible.append(item->objectName());
        QCOMPARE(visible, shown);
        // The items run the main window's commands; a command it lacks leaves its item disabled.
        QVERIFY(menu.pmSelectAll->isEnabled());
        QVERIFY(!menu.pmCopyFile->isEnabled());
        menu.pmSelectAll->trigger();
        QCOMPARE(selectAllRuns.count(), 1);
        menu.pmListView->hide();
    }

    // A right press with nothing selected (on empty space) opens nothing; neither does a left press.
    void popupNeedsASelection()
    {
        ImageListView list;
        FillList(list);
        ListPopupMenu menu(&list, [](CommandId) -> QAction * { return nullptr; });
        list.resize(360, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // ListViewMouseDown returns whether it opened the menu; with nothing selected it opens
        // none.
        QVERIFY(!menu.ListViewMouseDown(Qt::RightButton, QPoint(10, 10)));
        QTest::mousePress(list.viewport(), Qt::RightButton, {}, QPoint(100, 280));
        // The short wait gives any menu time to appear before it is checked for.
        QTest::qWait(20);
        QVERIFY(!menu.pmListView->isVisible());
        SelectRows(list, {0});
        QVERIFY(!menu.ListViewMouseDown(Qt::LeftButton, QPoint(10, 10)));
        QVERIFY(!menu.pmListView->isVisible());
    }

    void popupLooks()
    {
        ImageListView list;
        FillList(list);
        ListPopupMenu menu(&list, [](CommandId) -> QAction * { return nullptr; });
        menu.pmListView->popup(QPoint(0, 0));
        QTRY_VERIFY(menu.pmListView->isVisible());
        // Items are 22 pixels high and the separator, the third action, 3 pixels.
        QCOMPARE(menu.pmListView->actionGeometry(menu.pmViewing).height(), 22);
        QCOMPARE(menu.pmListView->actionGeometry(menu.pmListView->actions()[2]).height(), 3);
        // Icons are compared by cache key, so each must be the same image that MenuImage gives.
        QCOMPARE(menu.pmViewing->icon().cacheKey(), MenuImage(miViewing).cacheKey());
        QCOMPARE(menu.pmSelectAll->icon().cacheKey(), MenuImage(miSelectAll).cacheKey());
        QCOMPARE(menu.pmPropertiesFile->icon().cacheKey(), MenuImage(miProperties).cacheKey());
        const QImage image = menu.pmListView->grab().toImage();
        // The separator: grey from just right of the white strip to the right edge.
        const QRect separator = menu.pmListView->actionGeometry(menu.pmListView->actions()[2]);
        // The grey has started by 26 pixels in and reaches the separator's right edge, while 24
        // pixels in is still white.
        QCOMPARE(image.pixelColor(separator.left() + 26, separator.top() + 1), QColor(0x80, 0x80, 0x80));
        QCOMPARE(image.pixelColor(separator.right(), separator.top() + 1), QColor(0x80, 0x80, 0x80));
        QCOMPARE(image.pixelColor(separator.left() + 24, separator.top() + 1), QColor(Qt::white));
        menu.pmListView->hide();
    }
};

QTEST_MAIN(TestListDrawing)
#include "tst_listdrawing.moc"
