#pragma once
// The notice a second copy shows when one copy is already running: the application's
// name and "Program is already running" on a red rounded shape, black around it. It can
// be dragged by any part but its button, and closes on Escape or its Close button.

#include <QDialog>

class QFrame;
class QLabel;

namespace quillet {

class ShadowLabel;
class TKavoBitBtn;

class TfrmRunning : public QDialog {
    Q_OBJECT

public:
    explicit TfrmRunning(QWidget *parent = nullptr);

    // Shows the notice modally and gives the screen cursor in force before it back.
    // With QUILLET_NOTICE_TIMEOUT_MS set to a number of milliseconds, the notice closes
    // by itself after that time (tests start a second copy that must end on its own).
    static void ShowNotice();

    QFrame *Shape = nullptr;
    QLabel *imgIcon = nullptr;
    ShadowLabel *lblName = nullptr;
    ShadowLabel *lblText = nullptr;
    TKavoBitBtn *btnClose = nullptr;
};

}  // namespace quillet
