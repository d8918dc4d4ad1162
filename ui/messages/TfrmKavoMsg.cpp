/*
 * Builds the message dialog. LookOfMessageKind turns a kind into an icon, whether the Yes button
 * shows, the right button's caption, the text colour and the font size. The constructor lays out
 * the icon, the text label and a button panel to match, connects Yes to accept and the right
 * button to reject, and plays the kind's sound. ApplyTexts sets the button captions from the
 * shared language texts. The window waits below the primary screen until its first non-spontaneous
 * show, when sizeAndPlace fits it to the text, places it, and pins the button panel to the bottom
 * right.
 */
#include "ui/messages/TfrmKavoMsg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/text/KavoLanguageEx.h"
#include "platform/cursors/CursorSlots.h"
#include "platform/sounds/Sounds.h"
#include "ui/GradientCaption.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/Look.h"

namespace quillet {

namespace {

const QString timesNewRoman = family::TimesNewRoman;

// Where the text starts, right of the 32 x 32 icon at 8,8.
constexpr QPoint textOrigin(48, 10);
// Room under the text for the button panel, and right of it.
constexpr int roomBelowText = 40;
constexpr int roomRightOfText = 8;

}  // namespace

MessageKindLook LookOfMessageKind(int kind)
{
    using S = QStyle;
    using R = RightButtonCaption;
    // Kinds outside 1..8, including 0 and negative values, take the default look. Kind 4, for
    // example, gets the question icon, Yes and Cancel, and red bold 14-point text.
    switch (kind) {
    case 1: return {S::SP_MessageBoxCritical, false, R::Close, colours::Blue, 0, false};
    case 2: return {S::SP_MessageBoxWarning, true, R::Cancel, colours::Blue, 0, false};
    case 3: return {S::SP_MessageBoxQuestion, true, R::No, colours::Blue, 0, false};
    case 4: return {S::SP_MessageBoxQuestion, true, R::Cancel, colours::Red, 14, true};
    case 5: return {S::SP_MessageBoxWarning, false, R::Cancel, colours::Red, 24, true};
    case 6: return {S::SP_MessageBoxWarning, false, R::Close, colours::Red, 24, true};
    case 7: return {S::SP_MessageBoxQuestion, true, R::No, colours::Fuchsia, 14, true};
    case 8: return {S::SP_MessageBoxWarning, false, R::Cancel, colours::Fuchsia, 14, true};
    default: return {S::SP_MessageBoxInformation, false, R::Close, colours::Blue, 0, false};
    }
}

QString TfrmKavoMsg::DisplayText(const QString &text)
{
    QString shown = text;
    // "\r\n" is replaced before lone "\r" so that it becomes one break, not two: "a\r\nb\rc" gives
    // "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

TfrmKavoMsg::TfrmKavoMsg(const OwnerFrame &frame, const QString &text, int kind, bool stayOnTop,
                         QWidget *parent)
    : KavoWindow(CaptionLooks::MessageWindow(), parent), frame_(frame), kind_(kind)
{
    setAddsBorderExtra(false);
    setMinimumSize(MinimumWidth, MinimumHeight);
    // Out of sight until the first showing has sized and placed it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(0, screen->geometry().height() + 1);
    PrepareSystemMenu(this, false);
    SetWidgetCursor(this, csArrow3D);

    pnlGeneralPanel = new QWidget(clientArea());
    auto *fill = new QVBoxLayout(clientArea());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pnlGeneralPanel);
    SetWidgetCursor(pnlGeneralPanel, csArrow3D);

    const MessageKindLook look = LookOfMessageKind(kind);

    imgIcon = new QLabel(pnlGeneralPanel);
    // The 32 x 32 icon at x 8 ends at 40, leaving a gap before the text, which starts at
    // textOrigin's x of 48.
    imgIcon->setGeometry(8, 8, 32, 32);
    imgIcon->setPixmap(style()->standardIcon(look.icon, nullptr, this).pixmap(32, 32));

    lblTitle = new QLabel(pnlGeneralPanel);
    lblTitle->move(textOrigin);
    lblTitle->setTextFormat(Qt::PlainText);
    // A label expands tabs to tab stops of eight average characters, as the texts expect.
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont textFont = PixelFont(timesNewRoman, 16);
    // A kind with a point size replaces the 16-pixel size, and only such kinds can turn bold.
    if (look.pointSize > 0) {
        textFont.setPointSize(look.pointSize);
        textFont.setBold(look.bold);
    }
    lblTitle->setFont(textFont);
    QPalette textColours = lblTitle->palette();
    textColours.setColor(QPalette::WindowText, look.textColour);
    lblTitle->setPalette(textColours);
    lblTitle->setText(DisplayText(text));
    // Sized to its text here; sizeAndPlace sizes it again before measuring the window.
    lblTitle->adjustSize();

    pnlButton = new QWidget(pnlGeneralPanel);
    // The buttons sit at x 0 and at x 80 with a width of 90, so the second one ends at 170, inside
    // the panel's 175.
    pnlButton->resize(175, 30);
    QFont buttonFont = PixelFont(family::MsSansSerif, 13, true);
    pnlButton->setFont(buttonFont);

    btnOk = new TKavoBitBtn(pnlButton);
    btnOk->setGeometry(0, 0, look::ButtonWidth, look::ButtonHeight);
    SetUpStandardButton(btnOk, ButtonRole::Confirm, bgYes);
    btnClose = new TKavoBitBtn(pnlButton);
    btnClose->setGeometry(80, 0, 90, look::ButtonHeight);
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort);
    // Neither button can take keyboard focus or become the default button when focused.
    for (TKavoBitBtn *button : {btnOk, btnClose}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        SetWidgetCursor(button, csHand3D);
    }
    // Without the Yes button, the only way to answer is the right button, which rejects, so the
    // answer is false.
    btnOk->setVisible(look.hasLeftButton);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    if (stayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The sound plays when the window is built, before it is shown.
    PlayMessageSound(kind);
}

void TfrmKavoMsg::ApplyTexts()
{
    const SharedTexts &shared = KavoLanguageEx();
    btnOk->setText(shared.yes.text());
    switch (LookOfMessageKind(kind_).rightButton) {
    case RightButtonCaption::Close: btnClose->setText(shared.closeButton.caption.text()); break;
    case RightButtonCaption::Cancel: btnClose->setText(shared.cancelButton.caption.text()); break;
    case RightButtonCaption::No: btnClose->setText(shared.no.text()); break;
    }
    // The Close hint is used whichever caption the right button has.
    SetHint(btnClose, shared.closeButton.hint.text());
    setCaptionText(QGuiApplication::applicationDisplayName());
}

void TfrmKavoMsg::showEvent(QShowEvent *event)
{
    KavoWindow::showEvent(event);
    // Sized and placed before the window first reaches the screen.
    if (firstActivation_ && !event->spontaneous()) {
        firstActivation_ = false;
        sizeAndPlace();
    }
}

void TfrmKavoMsg::sizeAndPlace()
{
    lblTitle->adjustSize();
    const int border = 4 * SystemBorderSize;
    // A label at x 48 and 300 pixels wide gives 48 + 300 + 8 + 4 = 360; a 100-pixel label gives
    // 160, which MinimumWidth raises to 218.
    const int width = qMax(MinimumWidth, lblTitle->x() + lblTitle->width() + roomRightOfText + border);
    const int height = qMax(MinimumHeight, caption()->sizeHint().height() + lblTitle->y() + lblTitle->height()
                                               + roomBelowText + border);
    // A frame Height of 0 means there is no owner to centre over.
    if (frame_.Height != 0)
        placeOverOwner(frame_, width, height);
    else
        placeInWorkArea(width, height, wpCentre, wpCentre);

    // The layouts are activated now so that pnlGeneralPanel already has its new size when the
    // button panel's position is worked out from it.
    layout()->activate();
    clientArea()->layout()->activate();
    pnlButton->move(pnlGeneralPanel->width() - pnlButton->width(), pnlGeneralPanel->height() - pnlButton->height());
}

}  // namespace quillet
