/*
 * Draws every picture at run time with QPainter on transparent pixmaps of twice the logical size,
 * so nothing is loaded from image files. Button glyphs come from NormalGlyph by ButtonGlyphKind,
 * and LoadButtonGlyph pairs each with an embossed grey copy from DisabledGlyph for the disabled
 * state. System pictures come from SystemBitmap, which sends caption kinds to CaptionButtonBitmap
 * with the pushed-in flag their kind implies and the grip kind to SizeGripBitmap. The shared
 * helpers draw crosses and ticks as a darker wide stroke under a narrower stroke of the base
 * colour, which gives them an outline.
 */
#include "ui/Glyphs.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "ui/Look.h"

namespace quillet {

namespace {

constexpr int glyphSize = 16;
constexpr qreal glyphScale = 2.0;  // drawn at twice the size for sharp edges on dense screens

// The device pixel ratio lets callers draw in logical units: a 16 x 14 request gives a 32 x 28
// pixel pixmap that is painted and laid out as 16 x 14.
QPixmap NewCanvas(int width, int height)
{
    QPixmap pixmap(qRound(width * glyphScale), qRound(height * glyphScale));
    pixmap.setDevicePixelRatio(glyphScale);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen RoundPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The first stroke is 1.6 units wider, so the lighter stroke drawn over it leaves a dark rim of
// 0.8 units on each side.
void DrawCross(QPainter &p, const QColor &colour, qreal inset, qreal width)
{
    const qreal a = inset, b = glyphSize - inset;
    p.setPen(RoundPen(colour.darker(160), width + 1.6));
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    p.setPen(RoundPen(colour, width));
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
}

// Points are scaled about the origin before the offset is added: with scale 0.8 and offset (4, 3)
// the start point (2.5, 8.5) lands at (6, 9.8).
void DrawCheck(QPainter &p, const QColor &colour, QPointF offset = {}, qreal scale = 1.0)
{
    QPainterPath tick;
    tick.moveTo(offset + QPointF(2.5, 8.5) * scale);
    tick.lineTo(offset + QPointF(6.5, 12.5) * scale);
    tick.lineTo(offset + QPointF(13.5, 3.5) * scale);
    p.setBrush(Qt::NoBrush);
    p.setPen(RoundPen(colour.darker(170), 4.2 * scale));
    p.drawPath(tick);
    p.setPen(RoundPen(colour, 2.6 * scale));
    p.drawPath(tick);
}

// The gradient's centre sits up and left of the disc's centre, so the lightened colour shows as a
// highlight at the top left.
void DrawDisc(QPainter &p, const QColor &colour)
{
    QRadialGradient shade(QPointF(6, 5), 10);
    shade.setColorAt(0, colour.lighter(160));
    shade.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(shade);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

// Returns a null pixmap for any kind not handled below, which LoadButtonGlyph turns into an empty
// icon.
QPixmap NormalGlyph(int kind)
{
    const QColor red(0xD0, 0x10, 0x10), green(0x00, 0x90, 0x00), blue(0x10, 0x40, 0xC0);
    QPixmap pixmap = NewCanvas(glyphSize, glyphSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case bgAbort:
        DrawCross(p, red, 3, 3.2);
        break;
    // Two ticks at 0.8 scale, the second shifted 5 right and 4 down, overlap into a double tick.
    case bgAll:
        DrawCheck(p, green, QPointF(-1, -1), 0.8);
        DrawCheck(p, green, QPointF(4, 3), 0.8);
        break;
    case bgCancel:
        DrawDisc(p, red);
        DrawCross(p, Qt::white, 5.2, 2.0);
        break;
    case bgClose: {  // an open door
        p.setPen(QPen(QColor(0x60, 0x40, 0x10), 1));
        p.setBrush(QColor(0xF0, 0xE8, 0xD0));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        QPolygonF door({QPointF(3.5, 1.5), QPointF(8.5, 3.5), QPointF(8.5, 15.5), QPointF(3.5, 14.5)});
        p.setBrush(QColor(0xA0, 0x68, 0x20));
        p.drawPolygon(door);
        p.setBrush(Qt::yellow);
        p.drawEllipse(QPointF(7.2, 9), 0.8, 0.8);
        break;
    }
    case bgHelp: {
        DrawDisc(p, blue);
        QFont font(family::TimesNewRoman);
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, glyphSize, glyphSize), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case bgIgnore: {  // skip over: an arrow jumping a bar
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawLine(QPointF(8, 7), QPointF(8, 15));
        QPainterPath arc;
        arc.moveTo(2, 12);
        arc.cubicTo(3, 2, 12, 2, 13, 10);
        p.setPen(RoundPen(blue, 2));
        p.drawPath(arc);
        p.drawLine(QPointF(13, 10), QPointF(10.5, 8));
        p.drawLine(QPointF(13, 10), QPointF(14.8, 7));
        break;
    }
    case bgNo:
        p.setPen(RoundPen(red, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.2, 2.2, 11.6, 11.6));
        p.drawLine(QPointF(4.3, 11.7), QPointF(11.7, 4.3));
        break;
    case bgOk:
        DrawCheck(p, green);
        break;
    case bgRetry: {
        p.setPen(RoundPen(green, 2.2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 100 degrees and runs
        // 290, leaving a gap at the top where the arrow head goes.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 290 * 16);
        QPolygonF head({QPointF(6.5, 0.5), QPointF(10.5, 2.8), QPointF(6.5, 5.5)});
        p.setBrush(green);
        p.setPen(Qt::NoPen);
        p.drawPolygon(head);
        break;
    }
    case bgYes:
        p.setPen(QPen(QColor(0x00, 0x70, 0x00), 1));
        p.setBrush(QColor(0xD8, 0xF8, 0xD0));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        DrawCheck(p, green, QPointF(1, 1), 0.85);
        break;
    default:
        return QPixmap();
    }
    return pixmap;
}

// The disabled picture: the glyph's shape embossed in grey, as classic buttons show it.
QPixmap DisabledGlyph(const QPixmap &normal)
{
    // SourceIn keeps each pixel's alpha and replaces its colour, so this copy is the glyph's
    // silhouette in grey; the next block makes the same silhouette in white.
    QPixmap shape = normal;
    {
        QPainter p(&shape);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(0, 0, glyphSize, glyphSize), Qt::gray);
    }
    QPixmap highlight = normal;
    {
        QPainter p(&highlight);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(0, 0, glyphSize, glyphSize), Qt::white);
    }
    QPixmap result = NewCanvas(glyphSize, glyphSize);
    QPainter p(&result);
    // Half a logical unit is one device pixel at the scale of 2; the white copy goes down first so
    // the grey one covers it except along its lower right edges, which reads as an emboss.
    p.drawPixmap(QPointF(0.5, 0.5), highlight);
    p.drawPixmap(QPointF(0, 0), shape);
    return result;
}

// The size grip: three diagonal ridges in the lower right corner.
QPixmap SizeGripBitmap()
{
    QPixmap pixmap = NewCanvas(glyphSize, glyphSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int ridge = 0; ridge < 3; ++ridge) {
        const qreal start = 4 + ridge * 4;
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(start - 1, glyphSize), QPointF(glyphSize, start - 1));
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.6));
        p.drawLine(QPointF(start + 0.6, glyphSize), QPointF(glyphSize, start + 0.6));
    }
    return pixmap;
}

}  // namespace

// A raised caption button with a black picture in it, pushed in when `down`.
QPixmap CaptionButtonBitmap(int kind, bool down)
{
    // The same 16 x 14 size as CaptionButton, so the bitmap fills that button exactly.
    const int width = 16, height = 14;
    QPixmap pixmap = NewCanvas(width, height);
    QPainter p(&pixmap);
    const QRectF face(0, 0, width, height);
    p.fillRect(face, QColor(0xD4, 0xD0, 0xC8));
    // Swapping the light and dark edges when down turns the raised bevel into a sunken one.
    const QColor light = down ? QColor(0x40, 0x40, 0x40) : Qt::white;
    const QColor dark = down ? Qt::white : QColor(0x40, 0x40, 0x40);
    p.setPen(QPen(light, 1));
    p.drawLine(QPointF(0.5, 0.5), QPointF(width - 1, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, height - 1));
    p.setPen(QPen(dark, 1));
    p.drawLine(QPointF(0, height - 0.5), QPointF(width, height - 0.5));
    p.drawLine(QPointF(width - 0.5, 0), QPointF(width - 0.5, height));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    // The inner grey shadow is drawn only for the raised state, giving it a deeper edge than the
    // pushed one.
    if (!down) {
        p.drawLine(QPointF(1, height - 1.5), QPointF(width - 1, height - 1.5));
        p.drawLine(QPointF(width - 1.5, 1), QPointF(width - 1.5, height - 1));
    }
    // The picture moves one unit right and down when pushed, as if pressed into the face.
    p.translate(down ? 1 : 0, down ? 1 : 0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case sbClose:
        p.drawLine(QPointF(4.5, 3.5), QPointF(11, 10));
        p.drawLine(QPointF(11, 3.5), QPointF(4.5, 10));
        break;
    // The up and down kinds share a picture; only the down argument decides the bevel and the
    // shift.
    case sbReduce:
    case sbReduceDown:
        p.fillRect(QRectF(4, 9, 6, 2), Qt::black);
        break;
    case sbZoom:
    case sbZoomDown:
        // Antialiasing is turned off so the integer rectangles fall on whole pixels and stay
        // crisp.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRect(3, 2, 9, 8));
        p.fillRect(QRect(3, 2, 9, 2), Qt::black);
        break;
    case sbRestore:
    case sbRestoreDown:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRect(5, 1, 7, 6));
        p.fillRect(QRect(5, 1, 7, 2), Qt::black);
        // The front window's area is filled with the face colour first so the back window's lines
        // do not show through it.
        p.fillRect(QRect(3, 4, 8, 7), QColor(0xD4, 0xD0, 0xC8));
        p.drawRect(QRect(3, 4, 7, 6));
        p.fillRect(QRect(3, 4, 7, 2), Qt::black);
        break;
    // An unknown kind still gets the bare raised or sunken button, not a null pixmap.
    default:
        break;
    }
    return pixmap;
}

QIcon LoadButtonGlyph(int kind)
{
    const QPixmap normal = NormalGlyph(kind);
    if (normal.isNull())
        return QIcon();
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(DisabledGlyph(normal), QIcon::Disabled);
    return icon;
}

// Every up kind is drawn raised and every down kind pushed in; the grip has its own picture and
// every other kind gives a null pixmap.
QPixmap SystemBitmap(int kind)
{
    switch (kind) {
    case sbClose:
    case sbReduce:
    case sbZoom:
    case sbRestore:
        return CaptionButtonBitmap(kind, false);
    case sbReduceDown:
    case sbZoomDown:
    case sbRestoreDown:
        return CaptionButtonBitmap(kind, true);
    case sbSize:
        return SizeGripBitmap();
    default:
        return QPixmap();
    }
}

void LoadSystemBitmap(QLabel *image, int kind)
{
    image->setPixmap(SystemBitmap(kind));
}

}  // namespace quillet
