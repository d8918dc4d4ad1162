#pragma once
// Helpers shared by the bad-input tests: running quillet-scan in-process, checking that
// files kept their bytes.

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>

#include "cli/ScanCommand.h"

namespace quillet::test {

struct ScanOutput {
    int Status = 0;
    QByteArray Out;
    QByteArray Err;
};

inline QByteArray ReadStream(std::FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, qsizetype(n));
    std::fclose(f);
    return bytes;
}

inline ScanOutput RunQuilletScan(std::vector<std::string> args)
{
    args.insert(args.begin(), "quillet-scan");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::FILE *out = std::tmpfile(), *err = std::tmpfile();
    const int status = RunScanCommand(int(args.size()), argv.data(), out, err);
    return {status, ReadStream(out), ReadStream(err)};
}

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
