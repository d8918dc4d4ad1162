#pragma once
// The warning a start shows when the program's file is not the file that was built: the
// message window's look with a warning icon and two choices, Continue and Exit. Exit is
// the default and Escape's answer; the choice holds for this start only.

#include "ui/messages/TfrmKavoMsg.h"

class QAbstractButton;

namespace quillet {

class TfrmSelfCheck : public TfrmKavoMsg {
    Q_OBJECT

public:
    // programPath: the file that failed the check, shown in the text.
    explicit TfrmSelfCheck(const QString &programPath, QWidget *parent = nullptr);

    void ApplyTexts() override;

    // Shows the warning modally: true to go on with the start, false to end it.
    static bool AskToContinue(const QString &programPath);

    // btnOk is Continue, btnClose is Exit.
    QAbstractButton *continueButton() const;
    QAbstractButton *exitButton() const;

private:
    QString programPath_;
};

}  // namespace quillet
