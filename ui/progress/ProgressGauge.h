#pragma once
// The work page's gauge: a lime bar over a red background with the percentage done
// written across it.

#include <cstdint>

#include <QWidget>

namespace quillet {

class ProgressGauge : public QWidget {
    Q_OBJECT

public:
    explicit ProgressGauge(QWidget *parent = nullptr);

    void setMaxValue(std::uint64_t max);
    std::uint64_t maxValue() const { return max_; }
    // Items done; beyond the maximum the gauge stays full.
    void setProgress(std::uint64_t progress);
    std::uint64_t progress() const { return progress_; }
    // Whole percent done, 0 while the maximum is 0.
    int percentDone() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::uint64_t max_ = 100;
    std::uint64_t progress_ = 0;
};

}  // namespace quillet
