#pragma once
// File-system routines that the windows and the scanner share: listing subfolders,
// splitting names. The files of a folder are listed by FolderWalk. Paths are byte
// strings: a name that is not valid UTF-8 keeps its bytes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct dirent;

namespace quillet {

struct Subfolder {
    std::string Name;
    bool HasSubfolders = false;
};
using SubfolderList = std::vector<Subfolder>;

// The listable subfolders of folder, links to folders included, sorted by name without
// regard to case in the user's locale. withFlags fills HasSubfolders. stop, when given,
// is asked between the entries: true ends the reading with the list left empty.
void ListSubfolders(const std::string &folder, SubfolderList &list, bool withFlags,
                    const std::function<bool()> &stop = {});

// True at the first listable subfolder.
bool HasSubfolders(const std::string &folder);

// A folder (or a link to one) whose name begins neither with "." nor "?". dirFd is the
// descriptor of the folder holding entry.
bool IsListableFolder(int dirFd, const dirent &entry);

struct tNameExt {
    std::string Name;
    std::string Ext;
};
// Name: the file name without folder and extension. Ext: from the last "." of the file
// name, with the dot when keepDot, empty when the name has none.
void SplitNameExt(std::string_view path, bool keepDot, tNameExt &result);
// The same split without copies, for callers that split every row: views into path,
// Ext without its dot.
struct NameExtView {
    std::string_view Name;
    std::string_view Ext;
};
NameExtView SplitNameExtView(std::string_view path);

// True when nothing exists at path or the file can be opened for writing.
bool CanWriteFile(const std::string &path);

// folder with exactly one trailing "/" (an empty folder stays empty).
std::string WithTrailingSlash(std::string folder);

}  // namespace quillet
