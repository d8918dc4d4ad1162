#pragma once
// The progress window itself: a frameless window with a large title, a line of counters
// and a bar, and a Stop button. KavoFormProgress.h opens, steps and closes it.

#include <cstdint>

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace quillet {

class CaptionlessMover;
class ProgressGauge;
class ShadowLabel;

class TfrmProgress : public QWidget {
    Q_OBJECT

public:
    // The content's size; the window adds BorderExtra to both.
    static constexpr int ClientWidth = 436;
    static constexpr int ClientHeight = 119;

    TfrmProgress(int mode, std::uint64_t count, const QString &text, bool showStop);

    int Mode() const { return mode_; }
    QString TitleText() const;

    // Shows the counters as they are now (the labels, the gauge, the bar).
    void ShowWorkCounts(std::int64_t remaining, std::uint64_t done);
    void ShowScanCounts(std::uint64_t files, std::uint64_t folders, std::uint64_t found, int barPosition);

    // Shows the window at target, growing from its centre over the given time; returns
    // at once, the window growing as the caller lets events run.
    void ShowGrowingFromCentre(const QRect &target, int milliseconds);

    // Ends a drag that is still going on (its cursor and the pull-back into the work area).
    void EndDrag();

    ShadowLabel *lblTitle = nullptr;
    QWidget *pnlInfo = nullptr;   // the counter line, the bar and the Stop button
    QWidget *pnlWork = nullptr;   // counter line of the work page
    QWidget *pnlScan = nullptr;   // counter line of the scan page
    QLabel *lblRemainedTitle = nullptr;
    QLabel *lblRemained = nullptr;
    QLabel *lblScanning = nullptr;
    QLabel *lblFiles = nullptr;
    QLabel *lblFolders = nullptr;
    QLabel *lblFound = nullptr;
    QLabel *lblFoundCount = nullptr;
    ProgressGauge *gauge = nullptr;
    QProgressBar *barScan = nullptr;
    QWidget *pnlStop = nullptr;
    QToolButton *btnStop = nullptr;

signals:
    void stopClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildContent(QWidget *content);
    void ApplyTexts(const QString &text);

    int mode_;
    bool showStop_;
    QWidget *body_ = nullptr;
    CaptionlessMover *mover_ = nullptr;
};

}  // namespace quillet
