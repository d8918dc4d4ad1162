#include "core/chooser/ChooserRules.h"

#include <cerrno>

#include <sys/stat.h>

namespace quillet {

std::string TrimBlanks(std::string_view text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

bool IsIncorrectPathName(std::string_view path)
{
    if (path.empty() || path.find_first_of("*<>?|") != std::string_view::npos)
        return true;
    // The volume part: a path must start at the root of the file system.
    if (path.front() != '/')
        return true;
    // A last component with a dot names a file, not a folder; a final "/" says folder.
    const std::string_view last = path.substr(path.rfind('/') + 1);
    return last.find('.') != std::string_view::npos;
}

int DriveOfFolder(const DriveTable &table, const std::string &folder)
{
    std::string withSlash = folder;
    if (withSlash.empty() || withSlash.back() != '/')
        withSlash.push_back('/');
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string &root = table[i].RootPath;
        if (root.empty() || withSlash.compare(0, root.size(), root) != 0)
            continue;
        if (best < 0 || root.size() > bestLength) {
            best = int(i);
            bestLength = root.size();
        }
    }
    return best;
}

std::vector<std::string> FolderNamesBelow(const std::string &root, const std::string &folder)
{
    std::vector<std::string> names;
    if (root.empty() || folder.compare(0, root.size(), root) != 0)
        return names;
    std::size_t at = root.size();
    while (at < folder.size()) {
        const std::size_t slash = folder.find('/', at);
        const std::size_t end = slash == std::string::npos ? folder.size() : slash;
        if (end > at)
            names.push_back(folder.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

QString EditFieldHint(const QString &path, int textWidth, int fieldWidth, int margin)
{
    if (textWidth + margin > fieldWidth)
        return QStringLiteral(" ") + path + QStringLiteral(" |");
    return QString();
}

bool FolderExists(const std::string &folder)
{
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolderWithParents(const std::string &folder)
{
    if (folder.empty())
        return false;
    // Each level from the top down; a level that exists already (made by someone else
    // meanwhile, too) is fine as long as it is a folder.
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string level = folder.substr(0, at);
        if (!level.empty() && ::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            break;
    }
    return FolderExists(folder);
}

}  // namespace quillet
