/*
 * Builds the splash window by hand. A raised teal frame shows its 13-pixel margins as a border
 * around a sunken white panel that holds the icon and the loading text, all in nested horizontal
 * layouts. Its size comes from design constants, and it is centred in the work area.
 */
#include "app/TfrmLoading.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "app/ApplicationIcon.h"
#include "app/StartupTexts.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "ui/CaptionLook.h"
#include "ui/Look.h"
#include "ui/WindowKit.h"
#include "ui/ShadowLabel.h"

namespace quillet {

namespace {
constexpr int DesignWidth = 432;
constexpr int DesignHeight = 118;
// Added to the design width when the language is Russian: 432 + 21 = 453 pixels.
constexpr int RussianExtraWidth = 21;
constexpr int FrameBevel = 13;
constexpr int IconSize = 64;
}  // namespace

TfrmLoading::TfrmLoading(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmLoading"));
    UseWindowPalette(this);
    setWindowTitle(QString::fromLatin1(ApplicationTitle));

    // The teal frame panel around the white panel.
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pnlFrame"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    frame->setAutoFillBackground(true);
    // The palette is copied, changed in one role and set back, so only Window differs from the
    // inherited colours.
    QPalette teal = frame->palette();
    teal.setColor(QPalette::Window, colours::Teal);
    frame->setPalette(teal);

    auto *panel = new QFrame(frame);
    panel->setObjectName(QStringLiteral("pnlWhite"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, colours::White);
    panel->setPalette(white);

    imgIcon = new QLabel(panel);
    imgIcon->setFixedSize(IconSize, IconSize);
    // The picture is stretched to exactly 64 by 64 to match the label's fixed size.
    imgIcon->setPixmap(ApplicationIconPicture(IconSize));

    lblLoading = new ShadowLabel(panel);
    lblLoading->setFont(PixelFont(family::TimesNewRoman, 64, true));
    QPalette purple = lblLoading->palette();
    purple.setColor(QPalette::WindowText, colours::Purple);
    lblLoading->setPalette(purple);
    lblLoading->setShadowColour(colours::Yellow);
    lblLoading->setText(StartupTexts().loading[LanguageIndex()]);

    auto *inner = new QHBoxLayout(panel);
    inner->setContentsMargins(12, 4, 12, 4);
    inner->setSpacing(12);
    inner->addWidget(imgIcon, 0, Qt::AlignVCenter);
    // The label's stretch of 1 gives it all the room the fixed-size icon leaves.
    inner->addWidget(lblLoading, 1, Qt::AlignVCenter);

    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(FrameBevel, FrameBevel, FrameBevel, FrameBevel);
    frameLayout->addWidget(panel);

    // The window's own layout has no margins, so the frame fills it edge to edge.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(frame), static_cast<QWidget *>(panel)})
        SetWidgetCursor(widget, csWait);

    const int width = DesignWidth + (LanguageIndex() == Russian ? RussianExtraWidth : 0);
    resize(width, DesignHeight);
    // Placement uses the same width and height passed to resize(), so the window is centred at its
    // real size.
    move(PlaceInWorkArea(WorkAreaOf(), width, DesignHeight, wpCentre, wpCentre));
}

}  // namespace quillet
