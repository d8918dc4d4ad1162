#pragma once
// The small red arrows that mark the sorted column of the image list, drawn in memory,
// and the header that shows the arrow after the column's caption.

#include <QHeaderView>
#include <QIcon>
#include <QImage>

namespace quillet {

// The header data role by which a model hands the arrow (a QIcon) of a section.
inline constexpr int SortArrowRole = Qt::UserRole + 100;

// 16 x 16: a red stroke one pixel wide with a five-pixel head, a few grey edge pixels,
// the rest transparent. The down arrow marks ascending order, the up arrow descending.
QImage ArrowDownImage();
QImage ArrowUpImage();
const QIcon &ArrowDownIcon();
const QIcon &ArrowUpIcon();

// A header that draws a section's SortArrowRole icon right after its caption.
class SortArrowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit SortArrowHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

}  // namespace quillet
