#pragma once
// The main window's quick-view toggle: the two toolbar buttons (English and Russian
// pages) kept in step, and what the list does with the viewer while they are down.
//
//     quickView_ = new QuickViewToggle(btnView_E, btnView_R, viewer, this,
//                                      [this] { UpdateSelectedFile(); return CurrentFile(); });

#include <functional>
#include <string>

#include <QElapsedTimer>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace quillet {

class TfrmKavoViewImg;

class QuickViewToggle : public QObject {
    Q_OBJECT

public:
    // selectedFile: the file of the single selected row, or empty when not exactly one
    // row is selected. The buttons become toggle buttons; a click on either runs
    // ButtonClicked.
    QuickViewToggle(QAbstractButton *englishButton, QAbstractButton *russianButton, TfrmKavoViewImg *viewer,
                    QWidget *mainWindow, std::function<std::string()> selectedFile);

    // Whether the toggle is down (the viewer follows the list).
    bool IsOn() const;

    // A click on one of the buttons: its twin takes its state; down shows the selected
    // file, up hides the viewer. The main window gets the focus back either way.
    void ButtonClicked(QAbstractButton *clicked);

    // A row became selected: while the toggle is down the viewer shows its file.
    void RowSelected(const std::string &file);

    // The folder or the filter changed: while the toggle is down the viewer shows an
    // empty field (it stays open).
    void ListReset();

    // The main window is closing.
    void HideViewer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the viewer for the main window, which keeps the keyboard.
    void ShowForMainWindow(const std::string &file);
    void ReturnFocus();

    QAbstractButton *englishButton_;
    QAbstractButton *russianButton_;
    TfrmKavoViewImg *viewer_;
    QWidget *mainWindow_;
    std::function<std::string()> selectedFile_;
    // Runs from the moment the viewer was shown; an activation that the window system
    // gives the viewer soon after is handed back.
    QElapsedTimer shownFor_;
};

}  // namespace quillet
