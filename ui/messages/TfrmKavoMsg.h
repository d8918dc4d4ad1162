#pragma once
// The message window: one text, an icon and one or two buttons chosen by the message
// kind. It sizes itself to its text when it first shows and is centred over the window
// that asks, or in the work area. Callers use the functions of KavoMessages.h.

#include <QColor>
#include <QIcon>
#include <QStyle>

#include "core/window/WindowPlacement.h"
#include "ui/KavoWindow.h"

class QLabel;
class QWidget;

namespace quillet {

class TKavoBitBtn;

enum class RightButtonCaption { Close, Cancel, No };

// What a message kind looks like. The sound of a kind is PlayMessageSound's.
struct MessageKindLook {
    QStyle::StandardPixmap icon;
    bool hasLeftButton;  // btnOk, "Yes"
    RightButtonCaption rightButton;
    QColor textColour;
    int pointSize;  // 0: the normal text, 16-pixel Times New Roman
    bool bold;
};

// The look of kinds 0..8; other kinds look like kind 0.
MessageKindLook LookOfMessageKind(int kind);

class TfrmKavoMsg : public KavoWindow {
    Q_OBJECT

public:
    // `frame` is the window to centre over; a Height of 0 centres in the work area.
    TfrmKavoMsg(const OwnerFrame &frame, const QString &text, int kind, bool stayOnTop,
                QWidget *parent = nullptr);

    void ApplyTexts() override;

    // The message as shown: "\r\n" and lone "\r" become line breaks, tabs stay tabs.
    static QString DisplayText(const QString &text);

    int kind() const { return kind_; }

    // The controls, by their names.
    QWidget *pnlGeneralPanel;
    QLabel *imgIcon;
    QLabel *lblTitle;
    QWidget *pnlButton;
    TKavoBitBtn *btnOk;
    TKavoBitBtn *btnClose;

    // Added to the text's size on both axes: four times the thin border line.
    static constexpr int SystemBorderSize = 1;
    static constexpr int MinimumWidth = 218;
    static constexpr int MinimumHeight = 114;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sizeAndPlace();

    OwnerFrame frame_;
    int kind_;
    bool firstActivation_ = true;
};

}  // namespace quillet
