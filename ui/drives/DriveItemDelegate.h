#pragma once
// How one drive of the drive box is drawn, in the dropped-down list and in the closed
// box alike: its icon, then " [" in the box's font, the mark in Courier New 12 bold
// maroon, "] " in Tahoma 10 black and the label in Tahoma 10 blue.

#include <QStyledItemDelegate>

namespace quillet {

// Item data roles of the drive box besides the caption (display) and the icon (decoration).
enum DriveItemRole : int {
    DriveMarkRole = Qt::UserRole + 1,   // "~", "/" or the mount point
    DriveLabelRole,                     // the label after the mark
    DriveNumberRole,                    // the entry's DriveNumber in the table the box was given
};

class DriveItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int ItemHeight = 18;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Draws a drive into rect: the background, the icon and the four pieces of text.
    // textColour is the colour of " [" (the box's own font colour).
    static void PaintDrive(QPainter *painter, const QRect &rect, const QBrush &background, const QFont &boxFont,
                           const QColor &textColour, const QIcon &icon, const QString &mark, const QString &label);
};

}  // namespace quillet
