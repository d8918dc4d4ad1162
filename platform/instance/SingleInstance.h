#pragma once
// One running copy of the program: the first copy holds an exclusive lock on a file
// named after the instance object in the user's runtime folder. The system releases the
// lock when that copy ends, however it ends, so a crash never leaves the program locked.

#include <cstddef>
#include <stdexcept>

#include <QString>

namespace quillet {

// The claim could not be made at all; what() is the message the user sees.
class SingleInstanceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lock file of the instance object `name` (trimmed of blanks; a "/" inside the name
// becomes "_"): <runtime folder>/<name>.lock. The runtime folder is $XDG_RUNTIME_DIR, or
// Qt's private fallback for it.
QString SingleInstanceLockFile(const QString &name);

// True when this copy is the only one: it now holds the lock for the rest of its run.
// False when another copy holds it. `size` is only checked: a lock needs no room.
// Throws SingleInstanceError "Incorrect parameter" for an empty name or a size of 0 and
// "Invalid memory allocate." when the lock file cannot be made or locked.
bool ClaimSingleInstance(const QString &name, std::size_t size);

}  // namespace quillet
