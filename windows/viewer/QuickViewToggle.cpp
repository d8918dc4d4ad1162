#include "windows/viewer/QuickViewToggle.h"

#include <QAbstractButton>

#include "windows/viewer/TfrmKavoViewImg.h"

namespace quillet {

QuickViewToggle::QuickViewToggle(QAbstractButton *englishButton, QAbstractButton *russianButton,
                                 TfrmKavoViewImg *viewer, QWidget *mainWindow,
                                 std::function<std::string()> selectedFile)
    : QObject(mainWindow),
      englishButton_(englishButton),
      russianButton_(russianButton),
      viewer_(viewer),
      mainWindow_(mainWindow),
      selectedFile_(std::move(selectedFile))
{
    for (QAbstractButton *button : {englishButton_, russianButton_}) {
        button->setCheckable(true);
        // clicked comes from the user only, so setting the twin cannot echo back.
        connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonClicked(button); });
    }
}

bool QuickViewToggle::IsOn() const { return englishButton_->isChecked(); }

void QuickViewToggle::ButtonClicked(QAbstractButton *clicked)
{
    const bool down = clicked->isChecked();
    QAbstractButton *twin = clicked == englishButton_ ? russianButton_ : englishButton_;
    twin->setChecked(down);
    if (!down) {
        viewer_->hide();
    } else {
        viewer_->ShowPicture(selectedFile_ ? selectedFile_() : std::string());
        viewer_->activateWindow();
    }
    ReturnFocus();
}

void QuickViewToggle::RowSelected(const std::string &file)
{
    if (!IsOn())
        return;
    viewer_->ShowPicture(file);
    ReturnFocus();
}

void QuickViewToggle::ListReset()
{
    if (IsOn())
        viewer_->ShowPicture(std::string());
}

void QuickViewToggle::HideViewer() { viewer_->hide(); }

void QuickViewToggle::ReturnFocus()
{
    if (mainWindow_) {
        mainWindow_->activateWindow();
        mainWindow_->setFocus();
    }
}

}  // namespace quillet
