#pragma once
// The main window's viewing command (mnViewing, Ctrl+V): opens the selected file with
// the program the desktop associates with it.

#include <string>

class QWidget;

namespace quillet {

// Does nothing for an empty path; opens a file that exists; reports one that has gone
// with "Source file not found" (an error message centred in the work area). A failure
// of the desktop to open an existing file is not reported.
void ViewWithAssociatedProgram(const std::string &file);

}  // namespace quillet
