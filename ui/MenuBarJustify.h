#pragma once
// Menu-bar items at the right end of the bar.

class QAction;
class QMenuBar;

namespace quillet {

// With `on`, `item` and every item after it stand at the right end of `menuBar` (the
// main window puts "Tools" there, so that "Tools" and "Help" sit on the right); without,
// they go back to the left part. Items added to the bar later join the left part.
void RightJustifyMenuItem(QMenuBar *menuBar, QAction *item, bool on);

}  // namespace quillet
