/*
 * Paints a two-column table by hand. It draws a styled header of two sections, the first
 * firstSectionWidth_ wide and the second taking the rest of the widget, then one row per
 * StatisticsRow. Each setter stores its value and calls update, so the next paint shows the
 * change. Cells are lists of pieces drawn side by side, each in its own font and colour.
 * widestCell and PiecedTextWidth add up the pieces' widths, so a caller can size the first section
 * before painting.
 */
#include "windows/stats/StatisticsTable.h"

#include <algorithm>

#include <QPainter>
#include <QStyleOptionHeader>

#include "ui/TextMeasure.h"

namespace quillet {

StatisticsTable::StatisticsTable(int firstSectionWidth, QWidget *parent)
    : QWidget(parent), firstSectionWidth_(firstSectionWidth)
{
}

void StatisticsTable::setHeaders(const QString &first, const QString &second)
{
    headers_[0] = first;
    headers_[1] = second;
    update();
}

void StatisticsTable::addRow(const StatisticsRow &row)
{
    rows_.append(row);
    update();
}

void StatisticsTable::setFirstSectionWidth(int width)
{
    firstSectionWidth_ = width;
    update();
}

int StatisticsTable::widestCell(int section) const
{
    int widest = 0;
    for (const StatisticsRow &row : rows_)
        widest = std::max(widest, PiecedTextWidth(row.cells[section]));
    return widest;
}

int PiecedTextWidth(const PiecedText &text)
{
    int width = 0;
    for (const TextPiece &piece : text)
        width += TextWidthInFont(piece.text, piece.font);
    return width;
}

void StatisticsTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int sectionLefts[2] = {0, firstSectionWidth_};
    const int sectionWidths[2] = {firstSectionWidth_, width() - firstSectionWidth_};

    for (int section = 0; section < 2; ++section) {
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = QRect(sectionLefts[section], 0, sectionWidths[section], HeaderHeight);
        option.section = section;
        option.text = headers_[section];
        option.textAlignment = Qt::AlignCenter;
        option.position = section == 0 ? QStyleOptionHeader::Beginning : QStyleOptionHeader::End;
        painter.save();
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        painter.restore();
    }

    constexpr int margin = CellMargin;
    for (int r = 0; r < rows_.size(); ++r) {
        const int top = HeaderHeight + r * RowHeight;
        for (int section = 0; section < 2; ++section) {
            const PiecedText &cell = rows_[r].cells[section];
            const int textWidth = PiecedTextWidth(cell);
            int x = sectionLefts[section] + margin;
            // Right alignment keeps CellMargin from the section's right edge. A section at 0 that
            // is 64 wide, with text 30 wide, puts the text at 64 - 4 - 30 = 30.
            if (rows_[r].alignment[section] & Qt::AlignRight)
                x = sectionLefts[section] + sectionWidths[section] - margin - textWidth;
            for (const TextPiece &piece : cell) {
                painter.setFont(piece.font);
                painter.setPen(piece.colour);
                // Each box is one pixel wider than its text, and the next piece starts one pixel
                // back. Pieces therefore sit exactly their text width apart while each box keeps
                // room for its last pixel column.
                const QRect box(x, top, TextWidthInFont(piece.text, piece.font) + 1, RowHeight);
                painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, piece.text);
                x += box.width() - 1;
            }
        }
    }
}

}  // namespace quillet
