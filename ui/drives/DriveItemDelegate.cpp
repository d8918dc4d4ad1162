/*
 * Draws a drive entry as its icon followed by four pieces of text, each piece starting where the
 * previous one ended. Both paint and the box's closed-state painting go through PaintDrive, so the
 * list and the closed box look the same.
 */
#include "ui/drives/DriveItemDelegate.h"

#include <QPainter>

#include "ui/CaptionLook.h"
#include "ui/TextMeasure.h"

namespace quillet {

namespace {

// 12 and 10 points at the design's 96 dots per inch.
QFont MarkFont() { return PixelFont(family::CourierNew, 16, true); }
QFont LabelFont() { return PixelFont(family::Tahoma, 13); }

// Draws text with its top at (x, top) and returns the x after it.
int DrawPiece(QPainter *painter, int x, int top, int bottom, const QString &text, const QFont &font, const QColor &colour)
{
    painter->setFont(font);
    painter->setPen(colour);
    const int width = TextWidthInFont(text, font);
    // The rectangle is one pixel wider than the measured text and TextDontClip is set, so rounding
    // in the measurement never cuts off the last glyph. The clip set in PaintDrive still bounds
    // the text.
    painter->drawText(QRect(x, top, width + 1, bottom - top), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    return x + width;
}

}  // namespace

void DriveItemDelegate::PaintDrive(QPainter *painter, const QRect &rect, const QBrush &background,
                                   const QFont &boxFont, const QColor &textColour, const QIcon &icon,
                                   const QString &mark, const QString &label)
{
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, background);
    if (!icon.isNull())
        icon.paint(painter, QRect(rect.left() + 2, rect.top(), 16, 16));
    const int top = rect.top() + 1;
    // The icon takes 16 pixels starting 2 pixels in, so the text starts 20 pixels in. If " ["
    // measures 10 pixels, the mark starts 30 pixels in.
    int x = rect.left() + 20;
    x = DrawPiece(painter, x, top, rect.bottom() + 1, QStringLiteral(" ["), boxFont, textColour);
    x = DrawPiece(painter, x, top, rect.bottom() + 1, mark, MarkFont(), colours::Maroon);
    x = DrawPiece(painter, x, top, rect.bottom() + 1, QStringLiteral("] "), LabelFont(), colours::Black);
    DrawPiece(painter, x, top, rect.bottom() + 1, QLatin1Char(' ') + label, LabelFont(), colours::Blue);
    painter->restore();
}

void DriveItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Selection changes only the background and the colour of " ["; the mark and the label keep
    // their fixed colours.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    PaintDrive(painter, option.rect, selected ? palette.highlight() : palette.base(), option.font,
               palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
               index.data(Qt::DecorationRole).value<QIcon>(), index.data(DriveMarkRole).toString(),
               index.data(DriveLabelRole).toString());
}

QSize DriveItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
}

}  // namespace quillet
