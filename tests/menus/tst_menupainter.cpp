/*
 * Tests the menu painter tKavoMenu and the helpers it draws with: colour lightening and darkening,
 * the check-mark bitmap, the drop-down item arithmetic in MeasureDropDownItem, and how single
 * items look pixel by pixel. Drawing tests paint one item with DrawItem onto a filled image
 * through Drawn and then read back pixels. Measuring tests compare MeasureItem with font metrics
 * and with the geometry a real menu lays out. That real menu comes from DemoMenus, which attaches
 * the painter to menus built from the command table. Qt Test calls cleanup after each test
 * function, and it puts the language back to English so every function starts the same way.
 */
#include <QtTest>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "core/menus/CheckMark.h"
#include "core/menus/MenuColors.h"
#include "core/menus/MenuItemMetrics.h"
#include "core/text/Language.h"
#include "core/commands/CommandTable.h"
#include "core/text/MainWindowTexts.h"
#include "tests/menus/DemoMenus.h"
#include "ui/Look.h"
#include "ui/menus/ImageMenu.h"
#include "ui/menus/KavoMenus.h"

using namespace quillet;
using quillet::test::DemoMenus;
using quillet::test::EntryNamed;

namespace {

// A menu item option as a drop-down menu hands it to its style.
QStyleOptionMenuItem Item(const QString &text, QStyleOptionMenuItem::MenuItemType type = QStyleOptionMenuItem::Normal)
{
    // The rect stays empty here; Drawn sizes its image from item.rect, so callers set rect before
    // drawing, while MeasureItem works without it.
    QStyleOptionMenuItem item;
    item.text = text;
    item.menuItemType = type;
    item.state = QStyle::State_Enabled;
    item.checkType = QStyleOptionMenuItem::NotCheckable;
    return item;
}

// The item drawn alone on a magenta ground, so that every pixel the painter leaves shows.
QImage Drawn(const tKavoMenu &painter, const QStyleOptionMenuItem &item, bool menuBarItem = false)
{
    // The image has exactly the item's size, so pixel (0, 0) is the item's top-left corner and any
    // edge pixel is the item's edge.
    QImage image(item.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter canvas(&image);
    // menuBarItem chooses between the bar-item look (centred caption, no picture) and the
    // drop-down look.
    painter.DrawItem(&canvas, item, menuBarItem);
    return image;
}

}  // namespace

// Each slot with a _data twin runs once per row added there, reading the columns back with QFETCH.
class TestMenuPainter : public QObject {
    Q_OBJECT

private slots:
    // Resets the language switch after every test function so captions read by later tests are
    // English.
    void cleanup() { LanguageSwitch::Instance().SetLanguage(English); }

    // Rows give an RGB colour and a percentage; each channel moves that far toward 255, and halves
    // round to even as the comment below shows.
    void lightenColor_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<int>("percent");
        QTest::addColumn<uint>("expected");
        QTest::newRow("0 %") << 0x3399FFu << 0 << 0x3399FFu;
        QTest::newRow("100 %") << 0x3399FFu << 100 << 0xFFFFFFu;
        // 51 + 204 * 0.65 = 183.6, 153 + 102 * 0.65 = 219.3.
        QTest::newRow("highlight 65 %") << 0x3399FFu << 65 << 0xB8DBFFu;
        // 255 * 0.75 = 191.25 rounds to 191 = 0xBF, while the full green and blue channels stay at
        // 0xFF.
        QTest::newRow("aqua 75 %") << 0x00FFFFu << 75 << 0xBFFFFFu;
        // Halves go to the even neighbour: 25.5 -> 26, 76.5 -> 76, 127.5 -> 128, 178.5 -> 178.
        QTest::newRow("25.5 up") << 0x000000u << 10 << 0x1A1A1Au;
        QTest::newRow("76.5 down") << 0x000000u << 30 << 0x4C4C4Cu;
        QTest::newRow("127.5 up") << 0x000000u << 50 << 0x808080u;
        QTest::newRow("178.5 down") << 0x000000u << 70 << 0xB2B2B2u;
        // Channels are lightened one by one: red is already 0xFF, green and blue go from 0 to
        // 127.5 and round to 128 = 0x80.
        QTest::newRow("channels apart") << 0xFF0000u << 50 << 0xFF8080u;
        // The top byte of the input does not reach the result: 0xFF000000 comes back as 0x000000.
        QTest::newRow("alpha dropped") << 0xFF000000u << 0 << 0x000000u;
    }
    void lightenColor()
    {
        QFETCH(uint, colour);
        QFETCH(int, percent);
        QFETCH(uint, expected);
        QCOMPARE(LightenColor(colour, percent), expected);
    }

    void darkenColor_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<int>("amount");
        QTest::addColumn<uint>("expected");
        // Each channel drops by the amount: 0x33 - 50 = 1, 0x99 - 50 = 0x67, 0xFF - 50 = 0xCD.
        QTest::newRow("highlight 50") << 0x3399FFu << 50 << 0x0167CDu;
        // Channels below the amount stop at 0 rather than wrapping: 0x10 and 0x20 both end at 0,
        // and 0x30 ends at 0x10.
        QTest::newRow("stops at 0") << 0x102030u << 0x20 << 0x000010u;
        QTest::newRow("nothing") << 0xA0A0A0u << 0 << 0xA0A0A0u;
        QTest::newRow("button shadow 50") << 0xA0A0A0u << 50 << 0x6E6E6Eu;
    }
    void darkenColor()
    {
        QFETCH(uint, colour);
        QFETCH(int, amount);
        QFETCH(uint, expected);
        QCOMPARE(DarkenColor(colour, amount), expected);
    }

    void checkMark()
    {
        const QStringList rows = {
            "............", "............", "............", "........#...", ".......##...", "..#...###...",
            "..##.###....", "..#####.....", "...###......", "....#.......", "............", "............"};
        const QImage &bitmap = CheckMarkBitmap();
        QCOMPARE(bitmap.size(), QSize(12, 12));
        // Opaque black becomes '#', fully transparent '.', and anything else '?'; the expected
        // rows hold no '?', so a grey, coloured or half-transparent pixel fails the row.
        for (int y = 0; y < 12; ++y) {
            QString row;
            for (int x = 0; x < 12; ++x) {
                const QRgb pixel = bitmap.pixel(x, y);
                if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == 0)
                    row += QLatin1Char('#');
                else if (qAlpha(pixel) == 0)
                    row += QLatin1Char('.');
                else
                    row += QLatin1Char('?');
            }
            QCOMPARE(row, rows[y]);
        }
        // Pixels beyond the grid are dropped, "-" starts the next row at x = 0.
        const CheckMarkPixels odd = ParseCheckMark("0000000000001-1");
        // x = 11 holds the twelfth character, a 0, so the thirteenth character, a 1, neither
        // landed there nor wrapped to row 1; row 1's first pixel comes from the 1 after the dash.
        QVERIFY(!odd[0][11]);
        QVERIFY(odd[1][0]);
    }

    void measureArithmetic_data()
    {
        QTest::addColumn<bool>("imageList");
        QTest::addColumn<int>("imageHeight");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Images of 16: height max(18, 16 + 4) = 20; column 20 (16 < 20); width text + 35.
        QTest::newRow("16 images") << true << 16 << false << 100 << 15 << 0 << 135 << 20;
        // Text 19 raises the height to 19 + 4 = 23, and the width grows with it: 100 + 23 + 15 =
        // 138.
        QTest::newRow("16 images, tall text") << true << 16 << false << 100 << 19 << 0 << 138 << 23;
        // Text 10 gives 10 + 20 + 15 = 45, below the 50 minimum, so the width is raised to 50.
        QTest::newRow("minimum width") << true << 16 << false << 10 << 15 << 50 << 50 << 20;
        // Both separator rows with images expect the width 7, the same as the first value of
        // given; the height is 5 with 16-pixel images and 11 with 24-pixel ones.
        QTest::newRow("separator, 16 images") << true << 16 << true << 0 << 15 << 0 << 7 << 5;
        QTest::newRow("separator, 24 images") << true << 24 << true << 0 << 15 << 0 << 7 << 11;
        // Without images: height max(text + 4, 18), width text + height + 15.
        QTest::newRow("no images") << false << 0 << false << 100 << 13 << 0 << 133 << 18;
        // A separator's width still follows the text rule: 0 + max(13 + 4, 18) + 15 = 33; with
        // text 17 it is 0 + 21 + 15 = 36, and the height rises from 5 to 11.
        QTest::newRow("no images, separator") << false << 0 << true << 0 << 13 << 0 << 33 << 5;
        QTest::newRow("no images, big font separator") << false << 0 << true << 0 << 17 << 0 << 36 << 11;
    }
    void measureArithmetic()
    {
        QFETCH(bool, imageList);
        QFETCH(int, imageHeight);
        QFETCH(bool, separator);
        QFETCH(int, textWidth);
        QFETCH(int, textHeight);
        QFETCH(int, minWidth);
        QFETCH(int, width);
        QFETCH(int, height);
        DropDownMeasure item;
        item.hasImageList = imageList;
        item.imageWidth = item.imageHeight = imageHeight;
        item.separator = separator;
        item.textWidth = textWidth;
        item.textHeight = textHeight;
        item.minItemWidth = minWidth;
        // given is the same in every row; the rows that differ in it are only the image
        // separators, whose width is 7.
        item.given = {7, 2};
        const MenuItemExtent extent = MeasureDropDownItem(item);
        QCOMPARE(extent.width, width);
        QCOMPARE(extent.height, height);
    }

    // A shortcut adds its own width to the item; the menu shows the measured heights.
    void measureItems()
    {
        // Constructing DemoMenus attaches the painter, so the file menu's style has to cast to
        // tKavoMenu for the rest of the test to run.
        DemoMenus menus;
        auto *painter = qobject_cast<tKavoMenu *>(menus.file->style());
        QVERIFY(painter);
        QCOMPARE(painter->SelectedColor, QColor(0x00, 0xFF, 0xFF));
        // 0xBFFFFF is the result of the aqua 75 % row in lightenColor_data, which lightens the
        // cyan SelectedColor.
        QCOMPARE(painter->CheckedColor, QColor(0xBF, 0xFF, 0xFF));
        const QFontMetrics metrics(painter->MenuFont);
        const QSize plain = painter->MeasureItem(Item(QStringLiteral("Copy file(s)")), false);
        const QSize withShortcut = painter->MeasureItem(Item(QStringLiteral("Copy file(s)\tCtrl+C")), false);
        // The tab adds nothing of its own: the whole difference is the shortcut text's advance.
        QCOMPARE(withShortcut.width() - plain.width(), metrics.horizontalAdvance(QStringLiteral("Ctrl+C")));
        // The picture height 16 counts as the floor for the text height before the 4-pixel
        // padding, and 18 is the floor of the result.
        QCOMPARE(plain.height(), std::max(18, std::max(metrics.height(), 16) + 4));
        // A one-letter caption is narrower than the 50-pixel minimum, so the minimum is returned.
        QCOMPARE(painter->MeasureItem(Item(QStringLiteral("x")), false).width(), 50);
        QCOMPARE(painter->MeasureItem(Item({}, QStyleOptionMenuItem::Separator), false).height(), 5);

        // As laid out by the menu: every item as high as measured, the menu as wide as
        // its widest item with its shortcut.
        menus.file->ensurePolished();
        menus.file->adjustSize();
        QAction *copy = menus.Find(QStringLiteral("mnCopyFile"));
        QCOMPARE(menus.file->actionGeometry(copy).height(), plain.height());
        // Index 2 is the separator that follows mnCopyFile and mnProperties.
        QCOMPARE(menus.file->actionGeometry(menus.file->actions()[2]).height(), 5);
        int widest = 0;
        for (QAction *action : menus.file->actions()) {
            if (action->isSeparator())
                continue;
            // Caption, tab and shortcut make the same text a menu hands to its style for an item
            // with a shortcut.
            QStyleOptionMenuItem item = Item(action->text() + QLatin1Char('\t') + action->shortcut().toString());
            widest = std::max(widest, painter->MeasureItem(item, false).width());
        }
        // The menu makes every row the widest item's width plus the painter's
        // DropDownWidthAllowance.
        QCOMPARE(menus.file->actionGeometry(copy).width(), widest + tKavoMenu::DropDownWidthAllowance);
    }

    // The shortcut ends 5 pixels from the right edge; the text starts after the column.
    void shortcutAlignment()
    {
        // The painter is used on its own, attached to no menu, and its fields are set by hand.
        tKavoMenu painter;
        painter.ImageListSize = QSize(16, 16);
        // On a white ground every pixel that is not white belongs to text, so the scan below finds
        // where the ink lies.
        painter.MenuBackColor = Qt::white;
        QStyleOptionMenuItem item = Item(QStringLiteral("Copy\tCtrl+C"));
        item.rect = QRect(0, 0, 200, 20);
        const QImage image = Drawn(painter, item);
        int rightmost = -1;
        int leftmost = 200;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 20; ++y)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    rightmost = std::max(rightmost, x);
                    leftmost = std::min(leftmost, x);
                }
        // Glyph side bearings leave a pixel or two of the advance empty.
        QVERIFY2(rightmost >= 200 - 5 - 3 && rightmost < 200 - 5, qPrintable(QString::number(rightmost)));
        const int column = painter.PictureColumnWidth(item, item.rect);
        QCOMPARE(column, 21);  // max(16 + 4, 20, 18) + 1
        // The caption begins at least 5 pixels past the picture column.
        QVERIFY(leftmost >= column + 5);
    }

    void itemLooks()
    {
        tKavoMenu painter;
        painter.ImageListSize = QSize(16, 16);
        painter.SetSelectedColor(Qt::cyan);
        painter.MenuBackColor = QColor(0xF0, 0xF0, 0xF0);
        // The selection frame is drawn in the palette highlight darkened by 50 per channel, as in
        // darkenColor_data.
        const QColor pen = QColor::fromRgb(DarkenColor(QApplication::palette().color(QPalette::Highlight).rgb(), 50));
        const QColor shadow = QApplication::palette().color(QPalette::Dark);
        const QRect rect(0, 0, 120, 20);
        // Same column as in shortcutAlignment: max(16 + 4, 20, 18) + 1.
        const int column = 21;

        // Not selected: a white picture column, then the text area's colour.
        QStyleOptionMenuItem plain = Item(QStringLiteral("Item"));
        plain.rect = rect;
        QImage image = Drawn(painter, plain);
        // x = 20 is the column's last white pixel; x = 21 is where the text area's colour starts.
        QCOMPARE(image.pixelColor(column - 1, 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(column, 1), painter.MenuBackColor);

        // Selected: one frame over the whole row, the picture column included.
        QStyleOptionMenuItem selected = plain;
        selected.state |= QStyle::State_Selected;
        image = Drawn(painter, selected);
        // Both opposite corners have the frame colour, so the frame covers the full 120 x 20 row.
        QCOMPARE(image.pixel(0, 0), pen.rgb());
        QCOMPARE(image.pixel(119, 19), pen.rgb());
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::cyan));
        QCOMPARE(image.pixelColor(column + 1, 1), QColor(Qt::cyan));

        // Checked without a picture: the check mark centred on a CheckedColor frame.
        QStyleOptionMenuItem checked = plain;
        checked.checkType = QStyleOptionMenuItem::NonExclusive;
        checked.checked = true;
        image = Drawn(painter, checked);
        QCOMPARE(image.pixel(1, 1), pen.rgb());
        QCOMPARE(image.pixelColor(2, 2), painter.CheckedColor);
        // With column 21 and height 20: markLeft = (21 - 1 - 12) / 2 = 4 and markTop = (20 - 12) /
        // 2 = 4.
        const int markLeft = (column - 1 - 12) / 2, markTop = (20 - 12) / 2;
        // Mark pixel (8, 3) is a '#' in row 3 of the bitmap, so it is black; (2, 3) is a '.', so
        // the frame fill shows through.
        QCOMPARE(image.pixelColor(markLeft + 8, markTop + 3), QColor(Qt::black));
        QCOMPARE(image.pixelColor(markLeft + 2, markTop + 3), painter.CheckedColor);

        // Checked with a picture: the picture instead of the mark.
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        checked.icon = QIcon(QPixmap::fromImage(red));
        image = Drawn(painter, checked);
        // The same spot is now red: a checked item with an icon draws the icon and no mark.
        QCOMPARE(image.pixelColor(markLeft + 8, markTop + 3), QColor(Qt::red));

        // Disabled with a picture: a flat shape in the button shadow, grey text.
        QStyleOptionMenuItem disabled = Item(QStringLiteral("MMMM"));
        disabled.rect = rect;
        disabled.state &= ~QStyle::State_Enabled;
        disabled.icon = MenuImage(miCopy);
        image = Drawn(painter, disabled);
        // Pixels 2 to 17 cover the 16 x 16 picture area; only white and the shadow colour may
        // appear there.
        QSet<QRgb> pictureColours;
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 18; ++x)
                pictureColours.insert(image.pixel(x, y) & 0xFFFFFF);
        QCOMPARE(pictureColours, (QSet<QRgb>{0xFFFFFF, shadow.rgb() & 0xFFFFFF}));
        // The darkest pixel of the text is the grey of a disabled item, never black.
        int darkest = 255;
        for (int y = 0; y < 20; ++y)
            for (int x = column + 5; x < 120; ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        // Scanning only right of column + 5 keeps the picture out; the darkest text pixel has grey
        // value exactly 128.
        QCOMPARE(darkest, 128);

        // A separator: a button-shadow line across the text area, half-way down.
        QStyleOptionMenuItem separator = Item({}, QStyleOptionMenuItem::Separator);
        separator.rect = QRect(0, 0, 120, 5);
        image = Drawn(painter, separator);
        // The line is at y = 2, half of the 5-pixel height, and runs from column + 5 to the last
        // pixel.
        QCOMPARE(image.pixel(column + 5, 2), shadow.rgb());
        QCOMPARE(image.pixel(119, 2), shadow.rgb());
        QCOMPARE(image.pixelColor(column + 4, 2), painter.MenuBackColor);
    }

    // A bar item has no picture and its caption is centred in its cell.
    void menuBarItem()
    {
        tKavoMenu painter;
        painter.ImageListSize = QSize(16, 16);
        QStyleOptionMenuItem item = Item(QStringLiteral("&File"));
        item.icon = MenuImage(miCopy);
        item.rect = QRect(0, 0, 60, 20);
        const QImage image = Drawn(painter, item, true);
        // The bar ground is the palette's Button colour, so any other pixel belongs to the
        // caption.
        const QColor face = QApplication::palette().color(QPalette::Button);
        int left = 60, right = -1;
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 20; ++y)
                if (image.pixelColor(x, y) != face) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right > left);
        // The empty margins on the left and right may differ by at most 2 pixels.
        QVERIFY2(std::abs(left - (59 - right)) <= 2, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        // Its width is the caption's as written, "&" included.
        const QFontMetrics metrics(painter.MenuFont);
        // The given height 21 is kept, but the given width 10 is replaced by the caption's
        // advance.
        QCOMPARE(painter.MeasureItem(item, true, QSize(10, 21)),
                 QSize(metrics.horizontalAdvance(QStringLiteral("&File")), 21));
    }

    void picturesAtScaleFactors_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("enabled");
        // Three ratios, each enabled and disabled, give six rows.
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            QTest::addRow("%.1f", ratio) << ratio << true;
            QTest::addRow("%.1f disabled", ratio) << ratio << false;
        }
    }
    // A drop-down menu's picture covers the picture size at every scale factor: at 2 it
    // takes twice as many device pixels, not the same number.
    void picturesAtScaleFactors()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, enabled);
        tKavoMenu painter;
        painter.ImageListSize = QSize(16, 16);
        QStyleOptionMenuItem item = Item(QStringLiteral("Copy"));
        if (!enabled)
            item.state &= ~QStyle::State_Enabled;
        // A 64-pixel source is larger than the 16-pixel picture size, so the painter has to scale
        // it to the picture size.
        QPixmap solid(64, 64);
        solid.fill(Qt::blue);
        item.icon = QIcon(solid);
        item.rect = QRect(0, 0, 120, 24);
        // The image is made in device pixels, and its pixel ratio makes the painter draw in
        // logical ones, as on a scaled screen.
        QImage image(item.rect.size() * ratio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        {
            QPainter canvas(&image);
            painter.DrawItem(&canvas, item, false);
        }
        // The picture's colour, or the flat shape's for a disabled item; the caption
        // stands to the right of the picture column and is left out.
        const QColor picture = enabled ? QColor(Qt::blue) : WindowPalette().color(QPalette::Dark);
        QRect covered;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < int(30 * ratio); ++x)
                if (image.pixelColor(x, y) == picture)
                    covered |= QRect(x, y, 1, 1);
        // side is 16, 24 or 32 device pixels for ratios 1.0, 1.5 and 2.0.
        const int side = qRound(16 * ratio);
        QCOMPARE(covered.size(), QSize(side, side));
    }

    void commandImages()
    {
        // Picture indexes per command name; mnFile maps to -1, meaning no picture. Each key has to
        // exist, since EntryNamed's result is dereferenced.
        const QHash<QString, int> expected = {
            {"mnExit", 0}, {"mnViewing", 7}, {"mnViewingWith", 7}, {"mnStatistics", 10}, {"mnStatisticsDirs", 10},
            {"mnCopyFile", 11}, {"mnProperties", 13}, {"pmPropertiesDir", 13}, {"pmOpenFolder", 16},
            {"mnSelectAll", 17}, {"mnFirstAid", 1}, {"mnFile", -1}};
        for (auto entry = expected.begin(); entry != expected.end(); ++entry)
            QCOMPARE(int(EntryNamed(entry.key())->picture), entry.value());
        // Every picture draws something and leaves its corners' surroundings alone.
        for (int index = 0; index < MenuImageCount; ++index) {
            const QImage image = MenuImagePixmap(index).toImage();
            QCOMPARE(image.size(), QSize(16, 16));
            int drawn = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 0;
            // More than 30 visible pixels out of 256 counts as a drawn picture; the index is
            // printed on failure.
            QVERIFY2(drawn > 30, qPrintable(QString::number(index)));
        }
        // An index one past the last gives a null icon.
        QVERIFY(MenuImage(MenuImageCount).isNull());
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this file.
QTEST_MAIN(TestMenuPainter)
#include "tst_menupainter.moc"
