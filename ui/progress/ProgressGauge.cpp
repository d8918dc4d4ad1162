/*
 * A widget that fills itself red, covers the done share with a lime bar, and writes the whole
 * percentage in the centre. Progress above the maximum counts as the maximum, and a maximum of 0
 * shows 0% with no bar.
 */
#include "ui/progress/ProgressGauge.h"

#include <QPainter>

#include "ui/CaptionLook.h"

namespace quillet {

ProgressGauge::ProgressGauge(QWidget *parent) : QWidget(parent)
{
    // 22 points at the design's 96 dots per inch.
    setFont(PixelFont(family::Tahoma, 29, true));
}

void ProgressGauge::setMaxValue(std::uint64_t max)
{
    max_ = max;
    update();
}

void ProgressGauge::setProgress(std::uint64_t progress)
{
    // An unchanged value skips the repaint.
    if (progress == progress_)
        return;
    progress_ = progress;
    update();
}

int ProgressGauge::percentDone() const
{
    if (max_ == 0)
        return 0;
    const std::uint64_t done = progress_ < max_ ? progress_ : max_;
    // The value is truncated: 999 of 1000 shows 99. long double keeps done × 100 from overflowing
    // 64 bits.
    return int(static_cast<long double>(done) * 100 / max_);
}

void ProgressGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, colours::Red);
    if (max_ > 0) {
        const std::uint64_t done = progress_ < max_ ? progress_ : max_;
        // On a 200-pixel gauge, 250 of 1000 gives a 50-pixel bar.
        const int barWidth = int(static_cast<long double>(done) * area.width() / max_);
        painter.fillRect(QRect(area.left(), area.top(), barWidth, area.height()), colours::Lime);
    }
    painter.setPen(colours::Black);
    painter.drawText(area, Qt::AlignCenter, QString::number(percentDone()) + QLatin1Char('%'));
}

}  // namespace quillet
