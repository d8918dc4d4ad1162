#pragma once
// The desktop's file manager over D-Bus (org.freedesktop.FileManager1): showing the
// property sheet of a file or folder, and opening a folder in its window.

#include <string>

namespace quillet {

// Whether a session bus is reachable and a file manager answers on it (running, or
// started by the bus on demand). Asked with a short timeout, so that a desktop without
// one costs us little.
bool FileManagerAnswers();

// Asks the file manager to show the properties of path. False when none answers.
bool ShowItemPropertiesOverBus(const std::string &path);

// Asks the file manager to open folder in its window. False when none answers.
bool ShowFolderOverBus(const std::string &folder);

}  // namespace quillet
