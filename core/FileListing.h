#pragma once
// File-system routines that the windows and the scanner share: listing the files of a
// folder by extension masks, listing subfolders, splitting names, a few special folders.
// Paths are byte strings: a name that is not valid UTF-8 keeps its bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct dirent;

namespace quillet {

// Attribute bits, as the file dialogs of old used them. On Linux: hidden = the name
// begins with "."; read-only = not writable by the user; system = neither a regular
// file nor a folder.
enum FileAttribute : std::uint32_t {
    faReadOnly = 1, faHidden = 2, faSysFile = 4, faVolumeId = 8, faDirectory = 16, faArchive = 32,
    faAnyFile = 63,
};

struct ListedFile {
    std::string Name;          // as the file system spells it
    std::uint32_t Folder = 0;  // index into FileList::Folders
    std::uint64_t Value = 0;   // size in bytes, or the DOS date and time
};

// The files of a listing. Each folder that holds a listed file is kept once, so that a
// long folder path costs its bytes once, not once per file.
struct FileList {
    std::vector<std::string> Folders;  // with trailing "/"
    std::vector<ListedFile> Files;     // in listing order

    // The full path of file i: its folder, then its name.
    std::string Path(std::size_t i) const { return Folders[Files[i].Folder] + Files[i].Name; }
    std::size_t size() const { return Files.size(); }
    bool empty() const { return Files.empty(); }
    const ListedFile &operator[](std::size_t i) const { return Files[i]; }
    const ListedFile &at(std::size_t i) const { return Files.at(i); }
    std::vector<ListedFile>::const_iterator begin() const { return Files.begin(); }
    std::vector<ListedFile>::const_iterator end() const { return Files.end(); }
    void clear()
    {
        Folders.clear();
        Files.clear();
    }
};

// What the last ListFiles call met.
struct ListFilesCounters {
    std::uint64_t FoldersVisited = 0;  // the starting folder included
    std::uint64_t FilesSeen = 0;       // non-folder entries not beginning with "."
    std::uint64_t TotalSize = 0;       // bytes of the files added to the list
};

// What ListFiles stores with each file. Nothing spares a system call per file for a
// caller that opens every file anyway; TotalSize then counts only what was measured.
enum class ListedValue { DosDateTime, Size, Nothing };

// Lists the regular files whose extension is one of masks ("ICO;BMP;", any case), in
// the file system's order, depth first when recurse is on, by the rules of FolderWalk:
// recursion never follows a link to a folder, never enters a folder beginning with "."
// nor a pseudo file system. Returns counters.TotalSize.
std::uint64_t ListFiles(const std::string &folder, FileList &list, std::string_view masks,
                        bool recurse, bool storeSize, std::uint32_t excludeAttributes,
                        ListFilesCounters &counters);
std::uint64_t ListFiles(const std::string &folder, FileList &list, std::string_view masks,
                        bool recurse, ListedValue value, std::uint32_t excludeAttributes,
                        ListFilesCounters &counters);

struct Subfolder {
    std::string Name;
    bool HasSubfolders = false;
};
using SubfolderList = std::vector<Subfolder>;

// The listable subfolders of folder, links to folders included, sorted by name without
// regard to case in the user's locale. withFlags fills HasSubfolders. stop, when given,
// is asked between the entries: true ends the reading with the list left empty.
void ListSubfolders(const std::string &folder, SubfolderList &list, std::uint32_t excludeAttributes,
                    bool withFlags, const std::function<bool()> &stop = {});

// True at the first listable subfolder.
bool HasSubfolders(const std::string &folder, std::uint32_t excludeAttributes);

// A folder (or a link to one) whose name begins neither with "." nor "?" and that has
// none of the exclude attributes. dirFd is the descriptor of the folder holding entry.
bool IsListableFolder(int dirFd, const dirent &entry, std::uint32_t excludeAttributes);

// Kernel interface file systems (proc, sysfs, cgroup, ...) that hold no user files.
bool IsPseudoFileSystemType(long statfsType);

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

// 0 the current directory, 1 the system root, 2 the temporary-files folder, 3 the
// system libraries, 4 the installed programs, 5 the root of the file system.
std::string SpecialFolder(int kind, bool trailingSlash);

// True when nothing exists at path or the file can be opened for writing.
bool CanWriteFile(const std::string &path);

// The last-write time packed the DOS way: date in the high 16 bits, time in the low.
std::uint32_t DosDateTime(std::int64_t unixSeconds);

// folder with exactly one trailing "/" (an empty folder stays empty).
std::string WithTrailingSlash(std::string folder);

}  // namespace quillet
