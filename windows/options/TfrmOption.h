#pragma once
// The options window: the four on/off options, each toggled by a click on its label.
// Nothing changes until Set; Set is enabled only while a toggle differs from its option.

#include <QList>
#include <QPixmap>

#include "core/settings/Settings.h"
#include "core/window/WindowPlacement.h"
#include "ui/KavoWindow.h"

class QFrame;
class QLabel;
class QStackedWidget;

namespace quillet {

class ShadowLabel;
class TKavoBitBtn;
class TKavoLabel;

class TfrmOption : public KavoWindow {
    Q_OBJECT

public:
    explicit TfrmOption(const OwnerFrame &owner, QWidget *parent = nullptr);

    void ApplyTexts() override;

    // True once Set was pressed; the options the user chose.
    bool Result() const { return result_; }
    const Options &workingCopies() const { return workingCopies_; }

    static constexpr int EnglishWidth = 292;
    static constexpr int RussianWidth = 383;
    static constexpr int DesignHeight = 200;  // with a row for "More kinds" after the three

    // The controls, by their names.
    QWidget *pnlGeneralPanel;
    ShadowLabel *lblTitle;
    QFrame *BevelForm;
    QLabel *imgOne;
    TKavoLabel *lblOne;
    QLabel *imgBeep;
    TKavoLabel *lblBeep;
    QLabel *imgLine;
    TKavoLabel *lblLine;
    QLabel *imgMoreKinds;
    TKavoLabel *lblMoreKinds;
    QWidget *pnlButtons;
    QStackedWidget *Notebook;  // the button pages: 0 English, 1 Russian
    TKavoBitBtn *btnSet_E;
    TKavoBitBtn *btnNo_E;
    TKavoBitBtn *btnSet_R;
    TKavoBitBtn *btnNo_R;
    // Image 0 shows an option that is off, image 1 one that is on.
    QList<QPixmap> ImageIcons;

private:
    struct OptionRow {
        Option option;
        QLabel *image;
        TKavoLabel *label;
    };

    void addOptionRow(Option option, QLabel *&image, TKavoLabel *&label);
    void showOptionRow(const OptionRow &row);
    void toggle(const OptionRow &row);
    void setPressed();

    QList<OptionRow> rows_;
    // Taken from the settings when the texts are applied, changed by the clicks.
    Options workingCopies_;
    bool result_ = false;
};

// The options command: shows the window over `owner` (or in the work area) and, when
// the user pressed Set, saves the options, then hands them to the settings object (whose
// `changed` repaints what shows Line). True when the options were accepted. A failed
// save throws IniFileError and leaves the settings as they were.
bool ShowOptions(QWidget *owner);

}  // namespace quillet
