#pragma once
// A captioned window with hover buttons and a hover label, to look at the window kit.

#include "ui/KavoWindow.h"

class QLabel;

namespace quillet {

class TKavoBitBtn;
class TKavoLabel;

class KitDemoWindow : public KavoWindow {
    Q_OBJECT

public:
    explicit KitDemoWindow(QWidget *parent = nullptr);
    void ApplyTexts() override;

    QLabel *lblText;
    TKavoLabel *lblLink;
    TKavoBitBtn *btnOk;
    TKavoBitBtn *btnYes;
    TKavoBitBtn *btnCancel;
    TKavoBitBtn *btnClose;
    QLabel *lblPath;
};

}  // namespace quillet
