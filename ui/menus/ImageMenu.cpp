/*
 * Draws the menu pictures as vector art and hands them out by index as cached pixmaps and icons.
 * RenderMenuImage scales the painter to the requested size. DrawMenuImage then calls one drawing
 * routine per index, built from the Pen, Sheet, ArrowHead and Letters helpers. Each icon is built
 * once, from the base-size pixmap plus a rendering at twice that size, so dense screens get a
 * sharp picture instead of a stretched one.
 */
#include "ui/menus/ImageMenu.h"

#include <array>
#include <cmath>
#include <utility>

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "ui/Look.h"

namespace quillet {

namespace {

// Every picture is drawn on a 16 x 16 grid; the painter is scaled for larger renderings.
const QColor Outline(0x40, 0x40, 0x40);
const QColor Navy = colours::Navy;
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor PaperEdge(0x70, 0x70, 0x78);
const QColor FolderYellow(0xF4, 0xC4, 0x42);
const QColor FolderEdge(0xA0, 0x78, 0x10);
const QColor Blue(0x1E, 0x64, 0xC8);
const QColor Green(0x2E, 0x9A, 0x30);
const QColor Red(0xD0, 0x20, 0x20);

// Round joins and caps soften the corners and line ends of every stroke that follows, until the
// pen is replaced.
void Pen(QPainter &p, const QColor &colour, qreal width = 1.0)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
}

// A sheet of paper with a folded corner, x..x+w, y..y+h (pixel edges at half units).
void Sheet(QPainter &p, qreal x, qreal y, qreal w, qreal h, bool lines = true)
{
    // The outline runs clockwise from the top left and cuts a 3-unit corner off the top right. The
    // two lines after the path draw the fold inside that corner.
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 3, y);
    path.lineTo(x + w, y + 3);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    Pen(p, PaperEdge);
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - 3, y), QPointF(x + w - 3, y + 3));
    p.drawLine(QPointF(x + w - 3, y + 3), QPointF(x + w, y + 3));
    if (lines) {
        Pen(p, QColor(0x90, 0xA8, 0xD0));
        // Ruled lines are 2 units apart, start 5 units below the top and stop before the last
        // unit. Sheet(p, 1.5, 0.5, 8, 10) rules lines at 5.5 and 7.5 only, since 9.5 is not below
        // 0.5 + 10 - 1.
        for (qreal line = y + 5; line < y + h - 1; line += 2)
            p.drawLine(QPointF(x + 2, line), QPointF(x + w - 2, line));
    }
}

// A solid arrow head pointing along (dx, dy) with its tip at (x, y).
void ArrowHead(QPainter &p, qreal x, qreal y, qreal dx, qreal dy, const QColor &colour, qreal size = 3)
{
    const QPointF tip(x, y);
    // back lies size units behind the tip, and side is the direction turned a quarter and scaled
    // by size, so (dx, dy) should be a unit vector. ArrowHead(p, 0.2, 8, -1, 0, Green, 3.2) gives
    // the corners (0.2, 8), (3.4, 4.8) and (3.4, 11.2), a head pointing left.
    const QPointF back(x - dx * size, y - dy * size);
    const QPointF side(-dy * size, dx * size);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{tip, back + side, back - side});
}

void Letters(QPainter &p, const QRectF &box, const QString &text, const QColor &colour, qreal pixels, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void DrawExit(QPainter &p)
{
    // A door frame with the door swung open and an arrow leaving through it.
    Pen(p, Outline);
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    // The frame is drawn first and the door leaf over its left part, so the leaf hides that part
    // of the frame's fill.
    p.drawRect(QRectF(5.5, 1.5, 9, 13));
    p.setBrush(QColor(0xA0, 0x60, 0x28));
    p.drawPolygon(QPolygonF{{5.5, 1.5}, {9.5, 3.5}, {9.5, 15.5}, {5.5, 14.5}});
    Pen(p, Green, 2);
    p.drawLine(QPointF(1, 8), QPointF(4.5, 8));
    ArrowHead(p, 0.2, 8, -1, 0, Green, 3.2);
}

void DrawRoundSign(QPainter &p, const QColor &fill, const QString &sign)
{
    // The gradient's centre lies up and to the left of the disc's centre (8, 8), so the disc is
    // lightest toward its upper left.
    QRadialGradient shade(QPointF(6, 5), 9);
    shade.setColorAt(0, fill.lighter(150));
    shade.setColorAt(1, fill);
    Pen(p, fill.darker(160));
    p.setBrush(shade);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    Letters(p, QRectF(1, 1.5, 14, 13), sign, Qt::white, 11);
}

void DrawKeyboard(QPainter &p)
{
    Pen(p, Outline);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawRoundedRect(QRectF(0.5, 4.5, 15, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x50, 0x50));
    // Two rows of six 1-unit keys spaced 2 units apart from x 2 to 12, then an 8-unit space bar
    // below them.
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 6; ++key)
            p.drawRect(QRectF(2 + key * 2, 6 + row * 2, 1, 1));
    p.drawRect(QRectF(4, 10, 8, 1));
}

void DrawOptions(QPainter &p)
{
    // A gear wheel.
    p.translate(8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x6C, 0x80));
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.drawRect(QRectF(-1.5, -7.5, 3, 4));
        p.rotate(45);
    }
    Pen(p, QColor(0x40, 0x48, 0x58));
    p.setBrush(QColor(0x90, 0x9C, 0xB0));
    p.drawEllipse(QPointF(0, 0), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 2, 2);
    p.translate(-8, -8);
}

void DrawLanguage(QPainter &p)
{
    // A globe with its meridians and parallels.
    QRadialGradient sea(QPointF(6, 5), 9);
    sea.setColorAt(0, QColor(0x90, 0xD0, 0xFF));
    sea.setColorAt(1, QColor(0x20, 0x70, 0xC0));
    Pen(p, QColor(0x10, 0x40, 0x80));
    p.setBrush(sea);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    Pen(p, QColor(0xE0, 0xF0, 0xFF), 0.8);
    // A narrower ellipse inside the disc stands for the curved meridians; the straight lines are
    // the central meridian, the equator at 8 and parallels at 4.8 and 11.2.
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
    p.drawLine(QPointF(3, 4.8), QPointF(13, 4.8));
    p.drawLine(QPointF(3, 11.2), QPointF(13, 11.2));
}

void DrawReload(QPainter &p)
{
    Pen(p, Green, 2);
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree. Starting at 100 degrees and turning 290
    // counter-clockwise, the arc ends at 30, leaving a gap at the upper right. The head sits on
    // the arc's upper end and points right into that gap.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 290 * 16);
    ArrowHead(p, 9.2, 2.2, 1, 0, Green, 3.5);
}

// A framed picture of a hill under a sun; the "view" commands add an eye-like lens.
void DrawPicture(QPainter &p, const QRectF &frame)
{
    Pen(p, QColor(0x60, 0x40, 0x20));
    p.setBrush(QColor(0xB8, 0xE0, 0xFF));
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD0, 0x20));
    // The sun sits 3 units in from the frame's top right corner. The hill is a quadratic curve
    // from the bottom left to the bottom right, with its control point 40% across and a quarter
    // down, so its top leans left.
    p.drawEllipse(QPointF(frame.right() - 3, frame.top() + 3), 1.6, 1.6);
    p.setBrush(QColor(0x40, 0xA0, 0x30));
    QPainterPath hill;
    hill.moveTo(frame.left() + 0.5, frame.bottom() - 0.5);
    hill.quadTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.25,
                frame.right() - 0.5, frame.bottom() - 0.5);
    p.drawPath(hill);
}

void DrawViewing(QPainter &p)
{
    DrawPicture(p, QRectF(0.5, 0.5, 12, 10));
    // A magnifying glass over the picture's corner.
    Pen(p, QColor(0x30, 0x30, 0x30), 1.2);
    // The lens is white at alpha 0xA0, so the picture's corner shows through it.
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xA0));
    p.drawEllipse(QPointF(10, 10), 3.2, 3.2);
    Pen(p, QColor(0x50, 0x30, 0x10), 2.2);
    p.drawLine(QPointF(12.5, 12.5), QPointF(15, 15));
}

void DrawLines(QPainter &p, const QColor &colour, int count, qreal x = 1, qreal y = 3)
{
    Pen(p, colour, 1);
    // Each line is 7 units long and 3 units below the last. The half-unit offsets put a 1-unit
    // line on whole pixels at 16 by 16.
    for (int line = 0; line < count; ++line)
        p.drawLine(QPointF(x + 0.5, y + line * 3 + 0.5), QPointF(x + 7.5, y + line * 3 + 0.5));
}

void DrawUnsorted(QPainter &p)
{
    // Bars of mixed lengths: the listing order.
    p.setPen(Qt::NoPen);
    const qreal lengths[] = {8, 13, 5, 10};
    const QColor colours[] = {Blue, QColor(0x40, 0x90, 0xE0), Blue, QColor(0x40, 0x90, 0xE0)};
    for (int bar = 0; bar < 4; ++bar) {
        p.setBrush(colours[bar]);
        p.drawRect(QRectF(1, 1.5 + bar * 3.5, lengths[bar], 2.5));
    }
}

void DrawReverse(QPainter &p)
{
    Pen(p, Blue, 1.6);
    // The left line points up in blue and the right one down in red, each tip just past its line's
    // end.
    p.drawLine(QPointF(5, 3), QPointF(5, 14));
    ArrowHead(p, 5, 1.2, 0, -1, Blue, 3.5);
    Pen(p, Red, 1.6);
    p.drawLine(QPointF(11, 2), QPointF(11, 13));
    ArrowHead(p, 11, 14.8, 0, 1, Red, 3.5);
}

void DrawStatistics(QPainter &p)
{
    Pen(p, Outline);
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
    const qreal tops[] = {8, 3, 10, 5};
    const QColor colours[] = {Red, Blue, QColor(0xF0, 0xA0, 0x10), Green};
    for (int bar = 0; bar < 4; ++bar) {
        Pen(p, colours[bar].darker(150));
        p.setBrush(colours[bar]);
        // Each bar's height is 13.5 minus its top, so every bar runs from its top plus 0.5 down to
        // 14. All four stand on the axis drawn at 14.5.
        p.drawRect(QRectF(3.5 + bar * 3, tops[bar] + 0.5, 2, 13.5 - tops[bar]));
    }
}

void DrawCopy(QPainter &p)
{
    Sheet(p, 1.5, 0.5, 8, 10);
    // The second sheet is drawn last and covers the lower right of the first.
    Sheet(p, 6.5, 5.5, 8, 10);
}

void DrawReport(QPainter &p)
{
    Sheet(p, 2.5, 0.5, 11, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawRect(QRectF(4.5, 10.5, 2, 3));
    p.setBrush(Blue);
    p.drawRect(QRectF(7.5, 8.5, 2, 5));
}

void DrawProperties(QPainter &p)
{
    // A window-like sheet with a title bar and a check box row.
    Pen(p, PaperEdge);
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRect(QRectF(2, 2, 12, 3));
    Pen(p, QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 7.5, 3, 3));
    DrawLines(p, QColor(0x80, 0x80, 0x80), 2, 6.5, 8);
    Pen(p, Green, 1.4);
    p.drawLine(QPointF(3.8, 8.6), QPointF(5, 10));
    p.drawLine(QPointF(5, 10), QPointF(7.2, 6.6));
}

void DrawSave(QPainter &p)
{
    // A diskette.
    Pen(p, QColor(0x10, 0x20, 0x50));
    p.setBrush(QColor(0x30, 0x50, 0xA0));
    p.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0xD8, 0xE0));
    p.drawRect(QRectF(4, 2, 8, 5));
    p.setBrush(QColor(0x30, 0x50, 0xA0));
    p.drawRect(QRectF(9, 3, 2, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 9, 10, 5));
}

void DrawPrint(QPainter &p)
{
    Sheet(p, 4.5, 0.5, 7, 6, false);
    Pen(p, Outline);
    QLinearGradient body(0, 6, 0, 13);
    body.setColorAt(0, QColor(0xE0, 0xE0, 0xE0));
    body.setColorAt(1, QColor(0x90, 0x90, 0x90));
    p.setBrush(body);
    // The body shades from light at its top to dark at its bottom; the output sheet is then drawn
    // over its lower part and hangs below it.
    p.drawRoundedRect(QRectF(0.5, 6.5, 15, 6), 1, 1);
    p.setBrush(Paper);
    p.drawRect(QRectF(3.5, 10.5, 9, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawRect(QRectF(12.5, 8, 1.5, 1.5));
}

void DrawOpenFolder(QPainter &p)
{
    // Drawn back to front: the darker back, then the sheet standing in it, then the slanted front
    // flap over both.
    Pen(p, FolderEdge);
    p.setBrush(FolderYellow.darker(115));
    p.drawPolygon(QPolygonF{{0.5, 2.5}, {5.5, 2.5}, {6.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {0.5, 13.5}});
    Sheet(p, 3.5, 3.5, 9, 6, false);
    Pen(p, FolderEdge);
    p.setBrush(FolderYellow);
    p.drawPolygon(QPolygonF{{0.5, 13.5}, {3.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}});
}

void DrawSelectAll(QPainter &p)
{
    QPen dashed(Navy, 1, Qt::DashLine);
    // The dash pattern is measured in pen widths: one on, one off, which gives a dotted frame.
    dashed.setDashPattern({1, 1});
    p.setPen(dashed);
    p.setBrush(QColor(0xC8, 0xDC, 0xFF));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    for (int row = 0; row < 3; ++row) {
        p.drawRect(QRectF(3, 3.5 + row * 3.5, 2, 2));
        p.drawRect(QRectF(6, 3.5 + row * 3.5, 7, 2));
    }
}

// A sort command: its key's mark beside the red arrow of the list's sorted column.
void DrawSortBy(QPainter &p, const QString &mark, bool arrowDown = true)
{
    // Marks of more than one letter, such as "Az", get 7 pixels so they fit in the 10-unit box;
    // single letters get 11.
    Letters(p, QRectF(0, 0, 10, 16), mark, Navy, mark.size() > 1 ? 7 : 11);
    Pen(p, Red, 1.4);
    p.drawLine(QPointF(12.5, 2), QPointF(12.5, 12));
    if (arrowDown)
        ArrowHead(p, 12.5, 15, 0, 1, Red, 3.5);
}

void DrawSortWidth(QPainter &p)
{
    Pen(p, QColor(0x60, 0x60, 0x60));
    p.setBrush(QColor(0xE8, 0xF0, 0xFF));
    p.drawRect(QRectF(1.5, 6.5, 13, 8));
    Pen(p, Red, 1.4);
    p.drawLine(QPointF(3, 3), QPointF(13, 3));
    ArrowHead(p, 0.8, 3, -1, 0, Red, 3);
    ArrowHead(p, 15.2, 3, 1, 0, Red, 3);
}

void DrawSortHeight(QPainter &p)
{
    Pen(p, QColor(0x60, 0x60, 0x60));
    p.setBrush(QColor(0xE8, 0xF0, 0xFF));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    Pen(p, Red, 1.4);
    p.drawLine(QPointF(13, 3), QPointF(13, 13));
    ArrowHead(p, 13, 0.8, 0, -1, Red, 3);
    ArrowHead(p, 13, 15.2, 0, 1, Red, 3);
}

// A language: its two letters on a small flag-coloured plate.
void DrawLanguagePlate(QPainter &p, const QString &letters, const std::array<QColor, 3> &stripes)
{
    p.setPen(Qt::NoPen);
    for (int stripe = 0; stripe < 3; ++stripe) {
        p.setBrush(stripes[std::size_t(stripe)]);
        // Three stripes of 11/3 units each fill the plate from 2.5 to 13.5, top to bottom, in the
        // order given.
        p.drawRect(QRectF(0.5, 2.5 + stripe * 11.0 / 3, 15, 11.0 / 3));
    }
    Pen(p, QColor(0x50, 0x50, 0x50));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    QPainterPath text;
    text.addText(0, 0, font, letters);
    const QRectF box = text.boundingRect();
    // The text is laid out as a path and shifted so its bounding box is centred on (8, 8). This
    // centres the glyphs themselves rather than the font's line box.
    text.translate(8 - box.center().x(), 8 - box.center().y());
    // The semi-transparent outline, 1.6 units wide, is stroked first. The white fill then covers
    // its inner half, leaving a dark rim around each letter on any stripe.
    p.setPen(QPen(QColor(0, 0, 0, 0xC0), 1.6));
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(text);
}

void DrawMenuImage(QPainter &p, int index)
{
    switch (index) {
    case miExit: DrawExit(p); break;
    case miHelp: DrawRoundSign(p, QColor(0x20, 0x80, 0xE0), QStringLiteral("?")); break;
    case miKeyboard: DrawKeyboard(p); break;
    case miAbout: DrawRoundSign(p, QColor(0x10, 0x60, 0xB0), QStringLiteral("i")); break;
    case miOptions: DrawOptions(p); break;
    case miLanguage: DrawLanguage(p); break;
    case miReload: DrawReload(p); break;
    case miViewing: DrawViewing(p); break;
    case miUnsorted: DrawUnsorted(p); break;
    case miReverse: DrawReverse(p); break;
    case miStatistics: DrawStatistics(p); break;
    case miCopy: DrawCopy(p); break;
    case miReport: DrawReport(p); break;
    case miProperties: DrawProperties(p); break;
    case miSave: DrawSave(p); break;
    case miPrint: DrawPrint(p); break;
    case miOpenFolder: DrawOpenFolder(p); break;
    case miSelectAll: DrawSelectAll(p); break;
    case miSortExt: DrawSortBy(p, QStringLiteral("E")); break;
    case miSortWidth: DrawSortWidth(p); break;
    case miSortHeight: DrawSortHeight(p); break;
    case miSortName: DrawSortBy(p, QStringLiteral("Az")); break;
    case miEnglish:
        DrawLanguagePlate(p, QStringLiteral("EN"), {QColor(0xC8, 0x10, 0x2E), Qt::white, QColor(0x01, 0x21, 0x69)});
        break;
    case miRussian:
        DrawLanguagePlate(p, QStringLiteral("RU"), {Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)});
        break;
    // An index with no case draws nothing, leaving a transparent picture.
    default: break;
    }
}

QPixmap RenderMenuImage(int index, int pixels)
{
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The scale maps the 16-unit grid onto the pixmap; at twice MenuImageSize the factor is 2.
    painter.scale(pixels / qreal(MenuImageSize), pixels / qreal(MenuImageSize));
    DrawMenuImage(painter, index);
    return pixmap;
}

}  // namespace

QPixmap MenuImagePixmap(int index)
{
    // Indexes outside 0 to MenuImageCount - 1 give a null pixmap and are never cached.
    if (index < 0 || index >= MenuImageCount)
        return {};
    static std::array<QPixmap, MenuImageCount> cache;
    QPixmap &pixmap = cache[std::size_t(index)];
    // Each picture is rendered on first request and kept for the rest of the run; the returned
    // QPixmap shares its data with the cached one.
    if (pixmap.isNull())
        pixmap = RenderMenuImage(index, MenuImageSize);
    return pixmap;
}

QIcon MenuImage(int index)
{
    if (index < 0 || index >= MenuImageCount)
        return {};
    static std::array<QIcon, MenuImageCount> cache;
    QIcon &icon = cache[std::size_t(index)];
    if (icon.isNull()) {
        icon.addPixmap(MenuImagePixmap(index));
        // The icon gets the cached base-size pixmap and a fresh double-size rendering, which is
        // kept only inside the icon.
        icon.addPixmap(RenderMenuImage(index, 2 * MenuImageSize));
    }
    return icon;
}

}  // namespace quillet
