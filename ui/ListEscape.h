#pragma once
// Esc on an open drop-down list closes that list and does nothing else.

class QComboBox;

namespace quillet {

// Claims Esc for the box's list while it is open, before the window-wide shortcuts
// (Esc asks to quit the main window) can see the key.
void KeepEscapeInOpenList(QComboBox *box);

}  // namespace quillet
