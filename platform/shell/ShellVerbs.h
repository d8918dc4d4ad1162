#pragma once
// Opening folders in the file manager.

#include <string>

namespace quillet {

// Opens folder in the desktop's file manager: over D-Bus when one answers, else as a
// file URL with the default application for folders.
bool OpenFolder(const std::string &folder);

}  // namespace quillet
