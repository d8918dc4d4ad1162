#pragma once
// The small window over the About window that shows the author's contact details as a
// QR code.

#include "ui/KavoWindow.h"

class QLabel;

namespace quillet {

class TfrmAboutQR : public KavoWindow {
    Q_OBJECT

public:
    // owner: the About window's frame; a height of 0 centres the window on the work area.
    explicit TfrmAboutQR(const OwnerFrame &owner, QWidget *parent = nullptr);

    void ApplyTexts() override;

private:
    QLabel *imgQR = nullptr;
};

// Shows the QR window modally over the About window's frame and frees it on close.
void ShowAboutQR(const OwnerFrame &aboutFrame, QWidget *parent = nullptr);

}  // namespace quillet
