#pragma once
// The rows of the keyboard shortcuts window and the rule for its column widths. The
// action texts are the main window's command texts, capitalized for a list.

#include <QList>
#include <QLocale>
#include <QString>

#include "core/text/BilingualText.h"

namespace quillet {

struct KeyboardRow {
    QString key;
    QString action;
};

// Upper-cases the first character with the locale's rules and leaves the rest alone.
QString CapitalizeFirst(const QString &text, const QLocale &locale = QLocale());

// The quick-view toolbar button's hint as a list text: without the button hint prefix,
// every "\r " and every " |".
BilingualText QuickViewActionText();

// Every row in the window's order, in a language (0 English, 1 Russian).
QList<KeyboardRow> KeyboardRows(int languageIndex, const QLocale &locale = QLocale());

struct KeyboardTexts {
    BilingualText caption;       // "Keyboard layout"
    BilingualText keyHeader;     // "Key"
    BilingualText actionHeader;  // "Action"
};
const KeyboardTexts &KeyboardWindowTexts();

// Collects the widest text of each column while rows are added; the columns are then
// that wide plus their margins.
class KeyboardColumnWidths {
public:
    static constexpr int KeyMargin = 7;
    static constexpr int ActionMargin = 13;

    void widen(int keyWidth, int actionWidth);
    int collectedKey() const { return key_; }
    int collectedAction() const { return action_; }
    int keyColumn() const { return key_ + KeyMargin; }
    int actionColumn() const { return action_ + ActionMargin; }

private:
    int key_ = 0;
    int action_ = 0;
};

// The window's size before the border allowance: 262 high, 434 wide in English and 505
// in Russian, whose texts are longer.
int KeyboardWindowHeight();
int KeyboardWindowWidth(int languageIndex);

}  // namespace quillet
