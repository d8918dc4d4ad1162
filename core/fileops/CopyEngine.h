#pragma once
// Copying files into a folder so that nothing is ever overwritten and a failed or
// stopped copy leaves nothing behind: each file is written under a temporary name in the
// target folder and renamed to a free name only when complete. Paths are byte strings.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillet {

// "name (n).ext" for n >= 2, n = 1 gives the name itself. The extension is the part from
// the last dot; a name whose only dot is its first character has none.
std::string CopyNameCandidate(const std::string &name, int n);

// Why a file was not copied.
enum class CopyStage : std::uint8_t {
    OpenSource,    // the source cannot be opened or read as a regular file
    OpenTarget,    // the target folder cannot be opened
    CreateTarget,  // no temporary file can be made in the target folder
    Write,         // reading the source or writing the copy failed (full disk, ...)
    Rename,        // the finished copy could not take its name
    NameExists,    // the name is taken and free names were not asked for
};

struct CopyFailure {
    std::string Source;
    CopyStage Stage;
    int Error;  // errno
};

struct CopyOutcome {
    std::vector<std::string> Copied;  // the new files' paths, in order
    std::vector<CopyFailure> Failures;
    bool Stopped = false;
    bool Succeeded() const { return Failures.empty() && !Stopped; }
};

struct CopyObserver {
    // Asked before each file and after each block written: true ends the copy (the file
    // being written is removed).
    std::function<bool()> StopNow;
    // One file is done, copied or not.
    std::function<void()> FileDone;
};

// Copies each source file into targetFolder under its own name, or under the first free
// "name (n).ext" when the name is taken and freeNames is on; a taken name without
// freeNames is a failure. The copy keeps the source's modification time and its read,
// write and execute bits as the umask allows them (as cp without -p: never set-user-ID,
// set-group-ID or sticky). Only regular files are copied. Failures of one source
// (missing, unreadable, not a regular file) let the others go on; failures of the target
// (cannot be written, full) end the copy.
CopyOutcome CopyFilesInto(const std::vector<std::string> &sources, const std::string &targetFolder,
                          bool freeNames, const CopyObserver &observer = {});

}  // namespace quillet
