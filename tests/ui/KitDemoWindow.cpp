/*
 * Builds a resizable demo window from the kit's parts: a wrapped text label, a hover label, four
 * standard buttons, and a status row with a shortened path and a resize grip. The constructor
 * creates the controls, lays them out and places the window, but sets no visible text. ApplyTexts
 * fills every caption, text and hint in the current language. The kit window calls it on first
 * show and again after each language switch, so every text set there follows the language without
 * rebuilding any control.
 */
#include "KitDemoWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/text/Language.h"
#include "ui/Glyphs.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/KavoLabel.h"
#include "ui/ResizeGrip.h"
#include "ui/TextMeasure.h"

namespace quillet {

namespace {
// Reads the language on every call rather than once, so texts picked inside ApplyTexts follow a
// later switch; both arguments are taken as UTF-8.
QString Pick(const char *english, const char *russian)
{
    return QString::fromUtf8(LanguageIndex() == Russian ? russian : english);
}
// Far wider than the 230 pixels ApplyTexts allows, so ShortenPath has to drop leading folders
// before it fits.
const QString demoPath = QStringLiteral("/home/user/Pictures/Holidays/2016/Beach/sunset.png");
}  // namespace

KitDemoWindow::KitDemoWindow(QWidget *parent) : KavoWindow(CaptionLooks::Options(), parent)
{
    setSizeable(true);
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    // The second argument matches setSizeable(true), so the system menu gets its Size entry.
    PrepareSystemMenu(this, true);

    lblText = new QLabel(clientArea());
    lblText->setFont(PixelFont(QStringLiteral("Times New Roman"), 16));
    lblText->setStyleSheet(QStringLiteral("color: blue"));
    lblText->setWordWrap(true);
    lblLink = new TKavoLabel(clientArea());
    lblLink->setFontColor(Qt::blue);
    lblLink->setFontColorMove(QColor(0x00, 0x80, 0x80));
    lblLink->setFontStyleMove(fsUnderline);

    btnOk = new TKavoBitBtn(clientArea());
    SetUpStandardButton(btnOk, ButtonRole::Confirm, bgOk);
    btnYes = new TKavoBitBtn(clientArea());
    SetUpStandardButton(btnYes, ButtonRole::Confirm, bgYes);
    // Left disabled on purpose; the control tests show a disabled kit control still takes the
    // hover colour.
    btnYes->setEnabled(false);
    btnCancel = new TKavoBitBtn(clientArea());
    SetUpStandardButton(btnCancel, ButtonRole::Close, bgCancel);
    btnClose = new TKavoBitBtn(clientArea());
    SetUpStandardButton(btnClose, ButtonRole::Close, bgAbort);
    // Close is the only button tied to an action; the others only show their looks and hints.
    connect(btnClose, &QPushButton::clicked, this, &KavoWindow::close);

    lblPath = new QLabel(clientArea());
    auto *grip = new ResizeGrip(clientArea());

    auto *buttons = new QHBoxLayout;
    for (QWidget *button : {btnOk, btnYes, btnCancel, btnClose})
        buttons->addWidget(button);
    auto *status = new QHBoxLayout;
    status->addWidget(lblPath, 1);
    // The grip sits at the bottom of the status row, and the path label takes all the remaining
    // width through its stretch factor of 1.
    status->addWidget(grip, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 8, 2, 2);
    layout->addWidget(lblText);
    layout->addWidget(lblLink);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addLayout(status);

    setMinimumSize(300, 180);
    // These sizes are for the client area; the kit adds its border extra on top and centres the
    // result in the work area.
    placeInWorkArea(LanguageIndex() == Russian ? 420 : 380, 200, wpCentre, wpCentre);
}

void KitDemoWindow::ApplyTexts()
{
    setCaptionText(Pick("Window kit", "Набор окон"));
    lblText->setText(Pick("Hover over the buttons: Close and Cancel turn fuchsia, OK and Yes teal.",
                          "Наведите мышь на кнопки: «Закрыть» и «Отменить» станут фуксией, "
                          "OK и «Да» — бирюзовыми."));
    lblLink->setText(Pick("A clickable label", "Щелкаемая надпись"));
    // A hint ending in '|' is shown as a tooltip only and leaves the status line empty.
    SetHint(lblLink, Pick(" click here |", " нажмите здесь |"));
    btnOk->setText(QStringLiteral("OK"));
    // Each '\r' in a hint becomes a line break in the tooltip, so this one shows on two or three
    // lines.
    SetHint(btnOk, Pick(" close the dialog box and save \r any changes you have made |",
                        " закрыть диалоговое окно и \r сохранить все изменения, \r сделанные Вами |"));
    btnYes->setText(Pick("Yes", "Да"));
    btnCancel->setText(Pick("Cancel", "Отменить"));
    SetHint(btnCancel, Pick(" click here to cancel |", " нажмите здесь, чтобы отменить |"));
    btnClose->setText(Pick("Close", "Закрыть"));
    SetHint(btnClose, Pick(" click here to close |", " нажмите здесь, чтобы закрыть |"));
    // Shortened again on every call, since the label's font and so the text width can differ
    // between calls.
    lblPath->setText(ShortenPath(demoPath, lblPath->font(), 230));
}

}  // namespace quillet
