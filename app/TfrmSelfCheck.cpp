#include "app/TfrmSelfCheck.h"

#include <QLabel>

#include "app/StartupTexts.h"
#include "core/text/KavoLanguageEx.h"
#include "ui/Hints.h"
#include "ui/KavoBitBtn.h"
#include "ui/messages/KavoMessages.h"

namespace quillet {

namespace {

// The message window's buttons: Yes 75 wide, then 5 pixels, Close 90 wide.
constexpr int buttonGap = 5;
constexpr int exitWidth = 90;

}  // namespace

TfrmSelfCheck::TfrmSelfCheck(const QString &programPath, QWidget *parent)
    : TfrmKavoMsg(OwnerFrame{0, 0, 0, 0}, QString(), mkWarningYesCancel, true, parent), programPath_(programPath)
{
    // Enter answers Exit as Escape does: going on takes a deliberate click.
    btnClose->setDefault(true);
    ApplyTexts();
}

void TfrmSelfCheck::ApplyTexts()
{
    TfrmKavoMsg::ApplyTexts();
    const SharedTexts &shared = KavoLanguageEx();
    const StartupTextTable &texts = StartupTexts();
    btnOk->setText(shared.continueButton.caption.text());
    SetHint(btnOk, shared.continueButton.hint.text());
    btnClose->setText(texts.changedProgramExit.text());
    SetHint(btnClose, texts.changedProgramExitHint.text());
    // "Продолжить" with its glyph needs more room than the message window's Yes.
    btnOk->resize(qMax(btnOk->width(), btnOk->sizeHint().width()), btnOk->height());
    btnClose->setGeometry(btnOk->width() + buttonGap, btnClose->y(), exitWidth, btnClose->height());
    pnlButton->resize(btnClose->x() + exitWidth + buttonGap, pnlButton->height());
    lblTitle->setText(texts.changedProgramText.text().arg(programPath_));
    lblTitle->adjustSize();
    setCaptionText(texts.changedProgramTitle.text());
}

QAbstractButton *TfrmSelfCheck::continueButton() const { return btnOk; }

QAbstractButton *TfrmSelfCheck::exitButton() const { return btnClose; }

bool TfrmSelfCheck::AskToContinue(const QString &programPath)
{
    TfrmSelfCheck window(programPath);
    window.setWindowModality(Qt::ApplicationModal);
    return window.exec() == QDialog::Accepted;
}

}  // namespace quillet
