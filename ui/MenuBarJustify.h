#pragma once
// Menu-bar items at the right end of the bar.

class QAction;
class QMenuBar;

namespace quillet {

// With `on`, `item` and every item after it stand at the right end of `menuBar` (the
// main window puts "Tools" there, so that "Tools" and "Help" sit on the right); without,
// they join the left part again. The items stay in the one bar, so the arrow keys reach
// every menu. The bar's style must answer QStyle::SH_DrawMenuBarSeparator (the menu
// painter does); a bar whose style does not is given one that does.
void RightJustifyMenuItem(QMenuBar *menuBar, QAction *item, bool on);

}  // namespace quillet
