/*
 * Builds and drives the progress window, a frameless tool window. ProgressBody paints a bevelled
 * black frame around a content widget, and that widget holds the title, the counter lines, the bar
 * row and the Stop button. The constructor builds the widgets, picks the scan page (barScan and
 * the file, folder and found counts) or the work page (gauge and remaining count) from the mode,
 * then sets the texts and the starting counts. Callers then feed ShowWorkCounts or ShowScanCounts.
 * ShowGrowingFromCentre animates the geometry while resizeEvent keeps the fixed-size body centred.
 * Stop clicks go out as stopClicked, and F1 runs the about hook.
 */
#include "ui/progress/TfrmProgress.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/DisplayText.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/CaptionLook.h"
#include "ui/CaptionlessMover.h"
#include "ui/FontSampleLabel.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/WindowKit.h"
#include "ui/progress/KavoFormProgress.h"
#include "ui/progress/ProgressGauge.h"
#include "ui/progress/ProgressTexts.h"
#include "ui/ShadowLabel.h"

namespace quillet {

namespace {

constexpr int OuterBevel = 1;
constexpr int PanelBevel = 7;
constexpr int PanelBorder = 2;
// This is the distance from the body's edge to the content on each side: 1 + 7 + 2 = 10 pixels.
// The last 2 are the black fill left showing between the bevel and the content.
constexpr int Inset = OuterBevel + PanelBevel + PanelBorder;

// The frame around the content: a lowered outer edge, then a black panel with a wide
// raised bevel and a narrow border.
class ProgressBody : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QRect area = rect();
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        // The outer edge is dark at the top and left and light at the bottom and right, so it
        // looks lowered. The panel bevel swaps the colours, so it looks raised.
        DrawBevel(painter, area, dark, light, OuterBevel);
        area.adjust(OuterBevel, OuterBevel, -OuterBevel, -OuterBevel);
        painter.fillRect(area, colours::Black);
        DrawBevel(painter, area, light, dark, PanelBevel);
    }

private:
    // Draws width nested one-pixel rectangles, shrinking the copy of area by one pixel per side on
    // each pass. The bottom and right lines come second, so the bottom-left and top-right corner
    // pixels take the bottomRight colour.
    static void DrawBevel(QPainter &painter, QRect area, const QColor &topLeft, const QColor &bottomRight, int width)
    {
        for (int i = 0; i < width; ++i) {
            painter.setPen(topLeft);
            painter.drawLine(area.topLeft(), area.topRight());
            painter.drawLine(area.topLeft(), area.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(area.bottomLeft(), area.bottomRight());
            painter.drawLine(area.topRight(), area.bottomRight());
            area.adjust(1, 1, -1, -1);
        }
    }
};

}  // namespace

// Everything has a fixed size. count becomes both the gauge maximum and the starting remaining
// count.
TfrmProgress::TfrmProgress(int mode, std::uint64_t count, const QString &text, bool showStop)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), mode_(mode), showStop_(showStop)
{
    setObjectName(QStringLiteral("frmProgress"));
    // Closing only hides the window. Since it has no parent, it lives until something deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    UseWindowPalette(this);
    setFont(BaseFont());

    const QSize size(ClientWidth + BorderExtra(), ClientHeight + BorderExtra());
    body_ = new ProgressBody(this);
    body_->setFixedSize(size);
    auto *content = new QWidget(body_);
    // The content sits Inset (10) pixels in from every side, so it is 20 pixels narrower and 20
    // pixels shorter than the body.
    content->setGeometry(QRect(QPoint(Inset, Inset), size - QSize(2 * Inset, 2 * Inset)));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, colours::InfoBk);
    content->setPalette(palette);
    // This must come before the lines below, which use the widget pointers that BuildContent sets.
    BuildContent(content);
    resize(size);

    gauge->setMaxValue(count);
    // The constructor shows one counter line and one bar. The scan page gets pnlScan and barScan;
    // every other mode gets pnlWork and the gauge.
    const bool scanPage = mode == pmScanning;
    pnlScan->setVisible(scanPage);
    barScan->setVisible(scanPage);
    pnlWork->setVisible(!scanPage);
    gauge->setVisible(!scanPage);
    pnlStop->setVisible(showStop);
    // These modes hide the info panel. Lifting the title's fixed 42-pixel height lets its stretch
    // factor of 1 fill the whole column.
    if (mode == pmSorting || mode == pmPleaseWait || mode == pmNoTitle) {
        // Only the title: it takes the whole content.
        pnlInfo->hide();
        lblTitle->setMinimumHeight(0);
        lblTitle->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    ApplyTexts(text);
    // Starting with everything remaining and nothing done, and with zeroed scan counters, lets the
    // window show correct numbers before the first step arrives.
    ShowWorkCounts(std::int64_t(count), 0);
    ShowScanCounts(0, 0, 0, 0);

    SetWidgetCursor(this, csWait);
    SetWidgetCursor(btnStop, csHand3D);
    // mover_ is what EndDrag asks whether a drag is still in progress.
    mover_ = new CaptionlessMover(this);
}

// Lays out a single column. The title sits on top with stretch 1; under it is pnlInfo, which holds
// the two counter lines and the progress row. Every widget has content or pnlInfo as its parent,
// so Qt deletes them along with the window.
void TfrmProgress::BuildContent(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    lblTitle = new ShadowLabel(content);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(PointFont(family::TimesNewRoman, 28, true));
    lblTitle->setTextColour(colours::Purple);
    lblTitle->setShadowColour(colours::Aqua);
    lblTitle->setShadowSize(2);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setWordWrap(true);
    // The title is a fixed 42 pixels while the info panel shows. The constructor lifts this limit
    // for the title-only modes.
    lblTitle->setFixedHeight(42);
    column->addWidget(lblTitle, 1);

    pnlInfo = new QWidget(content);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    auto *info = new QVBoxLayout(pnlInfo);
    info->setContentsMargins(7, 0, 7, 7);
    info->setSpacing(0);
    column->addStretch(0);
    column->addWidget(pnlInfo);

    // Counter line, work page: right-aligned.
    const QFont counterFont = PointFont(family::Tahoma, 11, true);
    pnlWork = new QWidget(pnlInfo);
    pnlWork->setObjectName(QStringLiteral("pnlWork"));
    pnlWork->setFixedHeight(16);
    auto *work = new QHBoxLayout(pnlWork);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    work->addStretch(1);
    lblRemainedTitle = ColouredLabel(pnlWork, PointFont(family::TimesNewRoman, 10), colours::Maroon);
    lblRemainedTitle->setObjectName(QStringLiteral("lblRemainedTitle"));
    lblRemained = ColouredLabel(pnlWork, counterFont, colours::Navy);
    lblRemained->setObjectName(QStringLiteral("lblRemained"));
    work->addWidget(lblRemainedTitle);
    work->addWidget(lblRemained);
    info->addWidget(pnlWork);

    // Counter line, scan page: Scanning: files (folders), found: finds.
    pnlScan = new QWidget(pnlInfo);
    pnlScan->setObjectName(QStringLiteral("pnlScan"));
    pnlScan->setFixedHeight(16);
    auto *scan = new QHBoxLayout(pnlScan);
    scan->setContentsMargins(0, 0, 0, 0);
    scan->setSpacing(0);
    const QFont titleFont = PointFont(family::TimesNewRoman, 9);
    const QFont signFont = PointFont(family::MsSansSerif, 10, true);
    lblScanning = ColouredLabel(pnlScan, titleFont, colours::Maroon);
    lblFiles = ColouredLabel(pnlScan, counterFont, colours::Navy);
    lblFolders = ColouredLabel(pnlScan, counterFont, colours::Black);
    lblFound = ColouredLabel(pnlScan, titleFont, colours::Maroon);
    lblFoundCount = ColouredLabel(pnlScan, counterFont, colours::Navy);
    lblScanning->setObjectName(QStringLiteral("lblScanning"));
    lblFiles->setObjectName(QStringLiteral("lblFiles"));
    lblFolders->setObjectName(QStringLiteral("lblFolders"));
    lblFound->setObjectName(QStringLiteral("lblFound"));
    lblFoundCount->setObjectName(QStringLiteral("lblFoundCount"));
    // Makes the fixed punctuation labels that sit between the scan counters, all in one font.
    const auto sign = [&](const char *text) {
        return ColouredLabel(pnlScan, signFont, colours::Black, QString::fromLatin1(text));
    };
    // This order reads, for example, "Scanning: 1204(37), found: 5". The stretch after it keeps
    // the line left-aligned.
    for (QLabel *piece : {lblScanning, sign(": "), lblFiles, sign("("), lblFolders, sign("), "), lblFound,
                          sign(": "), lblFoundCount})
        scan->addWidget(piece);
    scan->addStretch(1);
    info->addWidget(pnlScan);

    // Progress row: the gauge or the running bar, the Stop button at its right end.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    gauge = new ProgressGauge(pnlInfo);
    gauge->setObjectName(QStringLiteral("gauge"));
    gauge->setFixedHeight(32);
    barScan = new QProgressBar(pnlInfo);
    barScan->setObjectName(QStringLiteral("barScan"));
    // barPosition in ShowScanCounts is measured against 0 to 1000. QProgressBar ignores any value
    // outside that range.
    barScan->setRange(0, 1000);
    barScan->setTextVisible(false);
    barScan->setFixedHeight(32);
    SetProgressBarColours(barScan, colours::Purple, colours::Lime);
    pnlStop = new QWidget(pnlInfo);
    pnlStop->setObjectName(QStringLiteral("pnlStop"));
    // The Stop button lives in its own fixed 32x32 slot. Hiding pnlStop removes the whole slot,
    // and the bar widens to fill it.
    pnlStop->setFixedSize(32, 32);
    btnStop = new QToolButton(pnlStop);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setAutoRaise(true);
    btnStop->setGeometry(0, 0, 32, 32);
    btnStop->setIcon(LoadButtonGlyph(bgAbort));
    btnStop->setIconSize(QSize(16, 16));
    // A click is only passed on as stopClicked; the window itself stops nothing.
    connect(btnStop, &QToolButton::clicked, this, &TfrmProgress::stopClicked);
    // Both bars share the row with stretch 1. Only one of them shows, so it takes all the width
    // left of the Stop slot.
    row->addWidget(gauge, 1);
    row->addWidget(barScan, 1);
    row->addWidget(pnlStop);
    info->addLayout(row);
}

// Picks every text in the current language. A caller's own text replaces the mode title, and the
// window title copies whatever the label ends up with.
void TfrmProgress::ApplyTexts(const QString &text)
{
    const ProgressTextTable &texts = ProgressTexts();
    const int language = LanguageIndex();
    lblTitle->setText(text.isEmpty() ? ProgressModeTitle(mode_, language) : text);
    setWindowTitle(lblTitle->text());
    lblRemainedTitle->setText(texts.remainedForProcessing[language] + QStringLiteral(": "));
    lblScanning->setText(texts.scanning[language]);
    lblFound->setText(texts.found[language]);
    SetHint(lblFiles, texts.filesHint[language]);
    SetHint(lblFoundCount, texts.filesHint[language]);
    SetHint(lblFolders, texts.foldersHint[language]);
    SetHint(btnStop, texts.stopHint[language]);
}

QString TfrmProgress::TitleText() const
{
    return lblTitle->text();
}

// remaining is signed and shown as it is. done drives the gauge, which stays full once done passes
// its maximum.
void TfrmProgress::ShowWorkCounts(std::int64_t remaining, std::uint64_t done)
{
    lblRemained->setText(DisplayNumber(remaining));
    gauge->setProgress(done);
}

void TfrmProgress::ShowScanCounts(std::uint64_t files, std::uint64_t folders, std::uint64_t found, int barPosition)
{
    lblFiles->setText(DisplayNumber(files));
    lblFolders->setText(DisplayNumber(folders));
    lblFoundCount->setText(DisplayNumber(found));
    barScan->setValue(barPosition);
}

// The window starts as a 1x1 rectangle at target's centre and its geometry is animated out to
// target. Because resizeEvent keeps the fixed-size body centred, the frame is uncovered from the
// middle outward.
void TfrmProgress::ShowGrowingFromCentre(const QRect &target, int milliseconds)
{
    const QRect start(target.center(), QSize(1, 1));
    setGeometry(start);
    show();
    // The work does not wait for the animation: it runs whenever the work lets events
    // run, and a work that ends first simply closes the window while it grows.
    auto *growing = new QPropertyAnimation(this, "geometry", this);
    growing->setDuration(milliseconds);
    growing->setStartValue(start);
    growing->setEndValue(target);
    // Setting target once more pins the final geometry. Focus is taken only when the window is
    // fully grown.
    connect(growing, &QPropertyAnimation::finished, this, [this, target] {
        setGeometry(target);
        activateWindow();
        setFocus();
    });
    // The animation deletes itself when it stops. Since it is parented to the window, it also goes
    // away if the window is deleted first.
    growing->start(QAbstractAnimation::DeleteWhenStopped);
}

// Sends the window a synthetic left-button release at the cursor's current position, so a drag
// ends along the same path as a real release. It does nothing when there is no mover or no drag in
// progress.
void TfrmProgress::EndDrag()
{
    if (!mover_ || !mover_->isDragging())
        return;
    const QPoint global = QCursor::pos();
    QMouseEvent release(QEvent::MouseButtonRelease, mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(this, &release);
}

void TfrmProgress::keyPressEvent(QKeyEvent *event)
{
    // F1 is the only key of this window: Escape does not end the operation.
    if (event->key() == Qt::Key_F1) {
        CallAboutHook();
        return;
    }
    // Every other key is ignored, not handled, so the window acts on no key but F1.
    event->ignore();
}

// The body keeps its fixed size while the window changes. For example, a 100-wide window over a
// 460-wide body puts the body at x = (100 - 460) / 2 = -180, so only its middle shows.
void TfrmProgress::resizeEvent(QResizeEvent *)
{
    // While the window grows from its centre the content stays put, revealed from there.
    body_->move((width() - body_->width()) / 2, (height() - body_->height()) / 2);
}

}  // namespace quillet
