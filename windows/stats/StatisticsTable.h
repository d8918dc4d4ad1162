#pragma once
// One table of the statistics window: a header of two sections, the first of a fixed
// width, and rows 18 pixels high whose cells are texts drawn in pieces, each piece in
// its own font and colour (the group names emphasise their initials).

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

namespace quillet {

struct TextPiece {
    QString text;
    QFont font;
    QColor colour;
};
using PiecedText = QList<TextPiece>;

struct StatisticsRow {
    PiecedText cells[2];
    Qt::Alignment alignment[2] = {Qt::AlignLeft, Qt::AlignLeft};
};

class StatisticsTable : public QWidget {
    Q_OBJECT

public:
    static constexpr int HeaderHeight = 20;
    static constexpr int RowHeight = 18;
    // The room between a cell's text and its section's edges.
    static constexpr int CellMargin = 4;

    StatisticsTable(int firstSectionWidth, QWidget *parent = nullptr);

    void setHeaders(const QString &first, const QString &second);
    QString header(int section) const { return headers_[section]; }
    void addRow(const StatisticsRow &row);
    int rowCount() const { return int(rows_.size()); }
    const StatisticsRow &row(int index) const { return rows_[index]; }
    int firstSectionWidth() const { return firstSectionWidth_; }
    void setFirstSectionWidth(int width);
    // The width of the widest text in a section's cells.
    int widestCell(int section) const;
    // The header and every row.
    int contentHeight() const { return HeaderHeight + rowCount() * RowHeight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int firstSectionWidth_;
    QString headers_[2];
    QList<StatisticsRow> rows_;
};

// Width of a pieced text.
int PiecedTextWidth(const PiecedText &text);

}  // namespace quillet
