#include "windows/main/SortArrows.h"

#include <algorithm>

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionHeaderV2>

namespace quillet {

namespace {

constexpr int ArrowSize = 16;
constexpr int ArrowX = 7;  // the stroke's column

QImage DrawArrow(bool pointsDown)
{
    QImage image(ArrowSize, ArrowSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb grey = qRgb(128, 128, 128);
    // y counted from the tail (top of a down arrow); mirrored for the up arrow.
    auto put = [&](int x, int y, QRgb colour) { image.setPixel(x, pointsDown ? y : ArrowSize - 1 - y, colour); };
    for (int y = 3; y <= 12; ++y)
        put(ArrowX, y, red);
    put(ArrowX, 2, grey);
    // The head: 5, 3, then 1 pixel wide, its slanted edges softened by grey pixels.
    for (int half = 2; half >= 0; --half) {
        const int y = 12 - half;
        for (int x = ArrowX - half; x <= ArrowX + half; ++x)
            put(x, y, red);
        put(ArrowX - half - 1, y, grey);
        put(ArrowX + half + 1, y, grey);
    }
    return image;
}

}  // namespace

QImage ArrowDownImage()
{
    return DrawArrow(true);
}

QImage ArrowUpImage()
{
    return DrawArrow(false);
}

const QIcon &ArrowDownIcon()
{
    static const QIcon icon(QPixmap::fromImage(ArrowDownImage()));
    return icon;
}

const QIcon &ArrowUpIcon()
{
    static const QIcon icon(QPixmap::fromImage(ArrowUpImage()));
    return icon;
}

SortArrowHeader::SortArrowHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
}

void SortArrowHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QIcon arrow =
        model() ? model()->headerData(logicalIndex, orientation(), SortArrowRole).value<QIcon>() : QIcon();
    if (arrow.isNull()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The sorted section's caption is left-aligned and the arrow follows it. The arrow
    // keeps its room: a caption too long for the rest ends in an ellipsis instead.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const int gap = margin / 2 + 1;
    const int room = std::max(0, rect.width() - 2 * margin - gap - ArrowSize);
    option.text = fontMetrics().elidedText(option.text, Qt::ElideRight, room);
    const QPointF brushOrigin = painter->brushOrigin();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->setBrushOrigin(brushOrigin);

    const int x = rect.left() + margin + fontMetrics().horizontalAdvance(option.text) + gap;
    const QRect arrowRect(x, rect.top() + (rect.height() - ArrowSize) / 2, ArrowSize, ArrowSize);
    painter->save();
    painter->setClipRect(rect.adjusted(0, 0, -1, 0));
    arrow.paint(painter, arrowRect);
    painter->restore();
}

}  // namespace quillet
