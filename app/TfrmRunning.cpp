/*
 * Builds the already-running notice: a black, modal, frameless dialog with a red rounded frame
 * behind the icon, the name and the text, and a Close button that rejects it. Positions are
 * computed from the measured text widths. The window is clipped to a rounded mask and centred in
 * the work area. ShowNotice() runs one such dialog to its end and then restores the screen cursor.
 */
#include "app/TfrmRunning.h"

#include <algorithm>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>

#include "app/ApplicationIcon.h"
#include "app/StartupTexts.h"
#include "core/text/KavoLanguageEx.h"
#include "core/text/Language.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/sounds/Sounds.h"
#include "ui/CaptionLook.h"
#include "ui/CaptionlessMover.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/TextMeasure.h"
#include "ui/WindowKit.h"
#include "ui/ShadowLabel.h"

namespace quillet {

namespace {
constexpr int ShapeOffset = 8;  // the shape's left (and top) offset in the window
constexpr int ShapeHeight = 150;
constexpr int IconSize = 64;
constexpr int NameExtraWidth = 124;
constexpr int TextExtraWidth = 26;
constexpr int CornerEllipse = 50;
using look::ButtonHeight;
using look::ButtonWidth;
constexpr int RussianExtraButtonWidth = 10;
constexpr int ButtonRightGap = 7;

// Copies the widget's palette, changes one role and sets it back, leaving the other roles as
// inherited.
void Colour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette colours = widget->palette();
    colours.setColor(role, colour);
    widget->setPalette(colours);
}
}  // namespace

TfrmRunning::TfrmRunning(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmRunning"));
    UseWindowPalette(this);
    setModal(true);
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    setAutoFillBackground(true);
    Colour(this, QPalette::Window, colours::Black);
    // Played whatever the Beep option says.
    PlayResourceSound(ResourceSound::AlreadyRunning);

    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setStyleSheet(QStringLiteral("QFrame#Shape { background: %1; border-radius: 16px; }").arg(colours::Red.name()));

    imgIcon = new QLabel(this);
    imgIcon->setFixedSize(IconSize, IconSize);
    imgIcon->setPixmap(ApplicationIconPicture(IconSize));
    imgIcon->setAttribute(Qt::WA_TranslucentBackground);

    lblName = new ShadowLabel(this);
    lblName->setFont(PixelFont(family::Tahoma, 48, true));
    Colour(lblName, QPalette::WindowText, colours::Aqua);
    lblName->setShadowColour(colours::Navy);
    lblName->setText(QString::fromLatin1(ApplicationTitle));

    lblText = new ShadowLabel(this);
    lblText->setFont(PixelFont(family::TimesNewRoman, 29, true));
    Colour(lblText, QPalette::WindowText, colours::White);
    lblText->setShadowColour(colours::Navy);
    lblText->setAlignment(Qt::AlignCenter);
    lblText->setText(StartupTexts().alreadyRunning[LanguageIndex()]);

    // Everything made so far drags the window; the button keeps its clicks to itself.
    new CaptionlessMover(this);

    const SharedTexts &shared = KavoLanguageEx();
    btnClose = new TKavoBitBtn(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort, shared.closeButton.caption[LanguageIndex()],
                        shared.closeButton.hint[LanguageIndex()]);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // The shape is as wide as the wider of the name (with the icon's room) and the text.
    const int width = std::max(TextWidthInFont(lblName->text(), lblName->font()) + NameExtraWidth,
                               TextWidthInFont(lblText->text(), lblText->font()) + TextExtraWidth);
    // For a name 200 pixels wide and a text 280 wide, width is max(324, 306) = 324, so the shape
    // is 324 by 150 at (8, 8).
    Shape->setGeometry(ShapeOffset, ShapeOffset, width, ShapeHeight);
    imgIcon->move(ShapeOffset + 12, ShapeOffset + 10);
    // The name starts after the icon and two 12-pixel gaps, at x = 8 + 12 + 64 + 12 = 96, level
    // with the icon's top at y = 18.
    lblName->setGeometry(ShapeOffset + 12 + IconSize + 12, ShapeOffset + 10, width - IconSize - 36, IconSize);
    // The text sits 4 pixels below the icon, at y = 8 + 10 + 64 + 4 = 86, spanning nearly the
    // shape's full width.
    lblText->setGeometry(ShapeOffset + 1, ShapeOffset + 10 + IconSize + 4, width - 2, 38);
    const int buttonWidth = ButtonWidth + (LanguageIndex() == Russian ? RussianExtraButtonWidth : 0);
    // The button's right and bottom edges stay 7 pixels inside the shape's edges.
    btnClose->setGeometry(ShapeOffset + width - ButtonRightGap - buttonWidth,
                          ShapeOffset + ShapeHeight - ButtonRightGap - ButtonHeight, buttonWidth, ButtonHeight);
    // Each lower() sends its widget to the bottom, so the text ends up lowest. Lowering Shape
    // again puts it under everything, and the button, never lowered, stays on top.
    for (QWidget *widget : {static_cast<QWidget *>(Shape), static_cast<QWidget *>(imgIcon),
                            static_cast<QWidget *>(lblName), static_cast<QWidget *>(lblText)})
        widget->lower();
    Shape->lower();

    const int clientWidth = width + 2 * ShapeOffset;
    const int clientHeight = ShapeHeight + 2 * ShapeOffset;
    setFixedSize(clientWidth, clientHeight);
    // A rounded region with corner ellipses of 50 x 50.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, clientWidth, clientHeight), CornerEllipse / 2.0, CornerEllipse / 2.0);
    // The rounded path is flattened into a polygon because setMask takes a region. Nothing outside
    // it is drawn, so the black shows only as the rounded band around the shape.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    move(PlaceInWorkArea(WorkAreaOf(), clientWidth, clientHeight, wpCentre, wpCentre));
    SetWidgetCursor(this, csWait);
    SetWidgetCursor(btnClose, csHand3D);
}

void TfrmRunning::ShowNotice()
{
    // Read before the notice is built, so the cursor restored afterwards is the one from before
    // the notice.
    const int screenCursor = ScreenCursor();
    TfrmRunning notice;
    bool timeoutSet = false;
    const int timeout = qEnvironmentVariableIntValue("QUILLET_NOTICE_TIMEOUT_MS", &timeoutSet);
    // A value of 0 closes the notice as soon as its event loop runs, while an unset or negative
    // value leaves it open for the user. The timer is tied to the notice, so it cannot fire after
    // the notice is gone.
    if (timeoutSet && timeout >= 0)
        QTimer::singleShot(timeout, &notice, &QDialog::reject);
    notice.exec();
    SetScreenCursor(screenCursor);
}

}  // namespace quillet
