#pragma once
// Our own properties window of a file or folder, shown where no file manager answers
// on the desktop bus: name, folder, kind, size, dates, permissions and owner, and for a
// picture its size in pixels as the header probe reads it.

#include <string>

#include <QList>
#include <QPair>

#include "core/properties/FileProperties.h"
#include "ui/KavoWindow.h"

class QFormLayout;
class QLabel;

namespace quillet {

class TKavoBitBtn;

class TfrmProperties : public KavoWindow {
    Q_OBJECT

public:
    TfrmProperties(const OwnerFrame &owner, const std::string &path, QWidget *parent = nullptr);

    void ApplyTexts() override;

    QLabel *lblTitle = nullptr;
    QWidget *pnlRows = nullptr;
    TKavoBitBtn *btnClose = nullptr;

private:
    void FillRows();

    std::string path_;
    QFormLayout *rows_ = nullptr;
    int filledLanguage_ = -1;
};

// The properties of a file, or of a folder when path ends in "/": the file manager's
// over the desktop bus when one answers, else our own window over owner. False, with
// nothing shown, for an empty path or a file or folder that does not exist.
bool ShowProperties(QWidget *owner, const std::string &path);

// The main window's file properties command: nothing for an empty path (no single row
// selected), "Source file not found" for a file that is gone, else its properties.
void ShowFileProperties(QWidget *owner, const std::string &path);

// The folder tree's properties command for the current folder.
void ShowFolderProperties(QWidget *owner, const std::string &folder);

// The text shown when the file of a command is gone.
QString SourceFileNotFoundText(int languageIndex);

// The first step of the main window's commands on the selected file: false, with
// nothing said, for an empty path (no single row selected); false after "Source file
// not found" for a file that is gone or is a folder; else true.
bool SelectedFileFound(const std::string &path);

}  // namespace quillet
