#pragma once
// The keyboard shortcuts window: the main window's shortcuts in two columns, key and
// action, in the language current when it opens.

#include "core/about/KeyboardRows.h"
#include "ui/KavoWindow.h"

class QLabel;
class QTreeWidget;

namespace quillet {

class TKavoBitBtn;

class TfrmK_B_D : public KavoWindow {
    Q_OBJECT

public:
    // owner: the main window's frame.
    explicit TfrmK_B_D(const OwnerFrame &owner, QWidget *parent = nullptr);

    // Appends a row and widens the collected column widths to its texts.
    void AddKeyRow(const QString &key, const QString &action);

    void ApplyTexts() override;

    QTreeWidget *listView() const { return ListView; }
    TKavoBitBtn *closeButton() const { return btnClose; }
    const KeyboardColumnWidths &collectedWidths() const { return widths_; }
    QFont keyFont() const;
    QFont actionFont() const;

private:
    QTreeWidget *ListView = nullptr;
    QLabel *Label_Key = nullptr;     // never shown: its font is the key column's
    QLabel *Label_Action = nullptr;  // never shown: its font is the action column's
    TKavoBitBtn *btnClose = nullptr;
    KeyboardColumnWidths widths_;
};

// Opens the window modally over the main window (its mnKeyboard command) and frees it
// when it closes.
void ShowKeyboard(QWidget *owner);

}  // namespace quillet
