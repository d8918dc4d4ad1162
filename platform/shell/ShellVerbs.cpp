/*
 * Opens a folder in the file manager, trying D-Bus first.
 */
#include "platform/shell/ShellVerbs.h"

#include <QDesktopServices>

#include "platform/shell/FileManagerBus.h"
#include "platform/shell/ShellOpen.h"

namespace quillet {

bool OpenFolder(const std::string &folder)
{
    if (folder.empty())
        return false;
    // The file URL is tried only when ShowFolderOverBus reports false.
    if (ShowFolderOverBus(folder))
        return true;
    return QDesktopServices::openUrl(FileUrlOfPath(folder));
}

}  // namespace quillet
