#pragma once
// The one walk over a folder (and, when asked, all its subfolders) that the main list,
// the statistics and quillet-scan share, so that their rules hold in one place:
// - only entries that are regular files, or links to regular files, are ever marked for
//   opening; FIFOs, sockets, devices and dangling links are files that no one opens;
// - a recursive walk never follows a link to a folder and never enters a kernel pseudo
//   file system mounted below the walk, so it cannot loop;
// - names beginning with "." are not files; folders beginning with "." are entered
//   only when the rules ask for it;
// - entries come in the file system's order, depth first: the files of a subfolder
//   come before the entries that follow it in its parent;
// - masks ("ICO;BMP;", any case) select files by extension, ASCII case ignored.
//
// Depth costs neither stack nor descriptors: the walk is a loop over an explicit list
// of levels, and at most MaxOpenFolders of them hold an open folder; fewer when the
// process has few descriptors to spare, so that a file can still be opened for its
// probe and a folder for the climb back. Deeper down, the outermost open folder is read
// to its end into a compact entry list and closed; climbing back reopens it through
// ".." of its child (checked by device and inode), or, should that fail, by opening
// the chain of names from the starting folder. Each level keeps only its own name, so
// memory grows with the depth once, not with depth times path length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct stat;

namespace quillet {

// The extension masks of a listing: "ICO;BMP;" gives ICO and BMP; empty entries are
// dropped. A name matches when the text after its last "." equals an entry.
class ExtensionMasks {
public:
    explicit ExtensionMasks(std::string_view masks);
    bool Match(std::string_view name) const;

private:
    std::vector<std::string> entries_;  // upper case
};

struct FolderWalkRules {
    bool Recurse = false;             // also walk every subfolder
    bool EnterHiddenFolders = false;  // with Recurse: enter folders whose name begins with "."
};

// One file entry met by the walk: neither a folder nor a link to one, its name not
// beginning with ".".
struct WalkedFile {
    int FolderFd = -1;             // the folder holding it, open during the call; -1 when
                                   // the folder could not be reopened after a deep descent
    const char *Name = nullptr;
    bool Regular = false;          // a regular file or a link to one: the only kind to open
    bool Matches = false;          // its extension is one of the masks
    const struct stat *Stat = nullptr;  // the (link target's) status when the walk asked for it
};

class FolderWalk;

// Kernel interface file systems (proc, sysfs, cgroup, ...) that hold no user files: a
// recursive walk never enters one (statfs's f_type).
bool IsPseudoFileSystemType(long statfsType);

// Descriptor numbers still free below the process's limit (counted from the lowest free
// one); SIZE_MAX without a limit. A walk keeps half of them at most.
std::size_t SpareDescriptors();

// What a walk reports, in walk order.
class FolderVisitor {
public:
    virtual ~FolderVisitor() = default;
    // Asked before every entry; true ends the walk at once.
    virtual bool Stopped() { return false; }
    // A folder the walk came to: the starting one (depth 0), then each subfolder it
    // entered. readable is false for one that could not be opened: it is counted, and
    // the walk goes on with the next entry of its parent.
    virtual void Folder(const FolderWalk &walk, bool readable) = 0;
    virtual void File(const FolderWalk &walk, const WalkedFile &file) = 0;
};

class FolderWalk {
public:
    static constexpr std::size_t MaxOpenFolders = 16;

    FolderWalk(FolderWalkRules rules, std::string_view masks);
    ~FolderWalk();
    FolderWalk(const FolderWalk &) = delete;
    FolderWalk &operator=(const FolderWalk &) = delete;

    // Walks folder (links followed for the folder itself). Returns false when the
    // visitor stopped it.
    bool Run(const std::string &folder, FolderVisitor &visitor);

    // While a visitor call runs: the depth of the current folder (0: the starting one)
    // and its path below the starting folder, "A/B/" (empty for the starting one).
    std::size_t Depth() const { return levels_.empty() ? 0 : levels_.size() - 1; }
    std::string RelativeFolder() const;

    // Folders open right now; never above MaxOpenFolders, fewer when descriptors are few.
    std::size_t OpenFolders() const { return open_; }

private:
    struct Level {
        std::string Name;      // in its parent; empty for the starting folder
        void *Stream = nullptr;  // the DIR of an open, unparked folder
        int Fd = -1;           // the folder's descriptor while it is open
        dev_t Device = 0;
        ino_t Inode = 0;
        bool Parked = false;   // its remaining entries are in Rest
        std::string Rest;      // per entry: its type byte, its name, a NUL
        std::size_t RestAt = 0;
    };

    bool NextEntry(Level &level, const char *&name, unsigned char &type);
    void Descend(const char *name, FolderVisitor &visitor);
    bool ParkOutermost();
    void Climb();
    int ReopenByChain(std::size_t index) const;
    void CloseAll();

    FolderWalkRules rules_;
    ExtensionMasks masks_;
    std::string start_;
    std::vector<Level> levels_;
    std::size_t open_ = 0;  // the open levels are always the innermost ones
    std::size_t limit_ = MaxOpenFolders;
};

}  // namespace quillet
