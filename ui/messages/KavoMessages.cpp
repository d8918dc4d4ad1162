#include "ui/messages/KavoMessages.h"

#include <QWidget>

#include "core/text/BilingualText.h"
#include "ui/WindowKit.h"
#include "ui/messages/TfrmKavoMsg.h"

namespace quillet {

namespace {

// The answer of the message now open, or of the last one: true only for the left button.
bool answer = false;

const BilingualText exitQuestion("Are you sure do you want to close this application\r\n\t     and Exit from program?",
                                 "Вы действительно хотите закрыть это приложение\r\n\t        и выйти из программы?");

}  // namespace

bool ShowMessageAt(const OwnerFrame &frame, const QString &text, int kind, bool stayOnTop)
{
    answer = false;
    // No parent: a message must also work before any window exists, and over a
    // window that is about to go.
    TfrmKavoMsg window(frame, text, kind, stayOnTop);
    window.setWindowModality(Qt::ApplicationModal);
    answer = window.exec() == QDialog::Accepted;
    return answer;
}

bool ShowMessageBox(const QString &text, int kind, bool stayOnTop)
{
    return ShowMessageAt(OwnerFrame{0, 0, 0, 0}, text, kind, stayOnTop);
}

bool ShowMessageOver(QWidget *window, const QString &text, int kind, bool stayOnTop)
{
    return ShowMessageAt(window ? OwnerFrameOf(window) : OwnerFrame{0, 0, 0, 0}, text, kind, stayOnTop);
}

bool ConfirmExit(QWidget *mainWindow)
{
    return ShowMessageOver(mainWindow, exitQuestion.text(), mkExitQuestion, false);
}

bool LastMessageAnswer() { return answer; }

QString ExitQuestionText(int languageIndex) { return exitQuestion[languageIndex]; }

}  // namespace quillet
