#include "windows/viewer/QuickViewToggle.h"

#include <QAbstractButton>
#include <QEvent>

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
    // The viewer follows the list; the keys stay with the list.
    viewer_->setAttribute(Qt::WA_ShowWithoutActivating);
    viewer_->installEventFilter(this);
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
        // The viewer is not activated on the way: on X11 an activation asked for before
        // the window is mapped is carried out after it is, and would take the focus from
        // the main window again.
        ShowForMainWindow(selectedFile_ ? selectedFile_() : std::string());
    }
    ReturnFocus();
}

void QuickViewToggle::RowSelected(const std::string &file)
{
    if (!IsOn())
        return;
    ShowForMainWindow(file);
    ReturnFocus();
}

void QuickViewToggle::ListReset()
{
    if (IsOn())
        viewer_->ShowPicture(std::string());
}

void QuickViewToggle::HideViewer() { viewer_->hide(); }

void QuickViewToggle::ShowForMainWindow(const std::string &file)
{
    viewer_->ShowPicture(file);
    shownFor_.start();
}

bool QuickViewToggle::eventFilter(QObject *watched, QEvent *event)
{
    // Some window systems activate a window when it appears, whatever it asked for.
    constexpr qint64 appearingMs = 500;
    if (watched == viewer_ && event->type() == QEvent::WindowActivate && shownFor_.isValid() &&
        shownFor_.elapsed() < appearingMs) {
        shownFor_.invalidate();
        ReturnFocus();
    }
    return QObject::eventFilter(watched, event);
}

void QuickViewToggle::ReturnFocus()
{
    if (mainWindow_) {
        mainWindow_->activateWindow();
        mainWindow_->setFocus();
    }
}

}  // namespace quillet
