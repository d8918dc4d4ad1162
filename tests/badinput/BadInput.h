#pragma once
// Helpers shared by the bad-input tests: running quillet-scan in-process
// (tests/support/ScanRun.h), checking that files kept their bytes.

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>

#include "tests/support/ScanRun.h"

namespace quillet::test {

// Read by its bytes: a name that is not UTF-8 would not survive a QString.
inline QByteArray FileBytes(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

}  // namespace quillet::test
