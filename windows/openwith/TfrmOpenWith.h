#pragma once
// The open-with chooser: the installed applications that declare the file's type, the
// default one first, and a field for a command of the user's own. The choice starts
// with an argument list, never through a shell.

#include <string>
#include <vector>

#include "platform/shell/OpenWithApplications.h"
#include "ui/KavoWindow.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace quillet {

class TKavoBitBtn;

class TfrmOpenWith : public KavoWindow {
    Q_OBJECT

public:
    TfrmOpenWith(const OwnerFrame &owner, const std::string &path, std::vector<OpenWithApplication> choices,
                 const QString &mimeType, QWidget *parent = nullptr);

    void ApplyTexts() override;

    // After an accepted close: the chosen application, or null when a command was typed.
    const OpenWithApplication *ChosenApplication() const;
    QString TypedCommand() const;

    QLabel *lblTitle = nullptr;
    QListWidget *lstPrograms = nullptr;
    QLabel *lblCommand = nullptr;
    QLineEdit *edCommand = nullptr;
    TKavoBitBtn *btnOk = nullptr;
    TKavoBitBtn *btnClose = nullptr;

private:
    void UpdateOk();

    std::string path_;
    std::vector<OpenWithApplication> choices_;
    QString mimeType_;
};

// Opens the chooser over owner for path and starts the choice on it. False when the
// chooser was closed or the program could not start (which is reported).
bool OpenWithDialog(QWidget *owner, const std::string &path);

// The main window's view-with command: nothing for an empty path (no single row
// selected), "Source file not found" for a file that is gone, else OpenWithDialog.
void OpenWith(QWidget *owner, const std::string &path);

}  // namespace quillet
