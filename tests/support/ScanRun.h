#pragma once
// Runs the quillet-scan command in-process, its output and errors caught in temporary
// files. Header-only, so that only the tests that use it link the command.

#include <cstdio>
#include <string>
#include <vector>

#include <QByteArray>

#include "cli/ScanCommand.h"

namespace quillet::test {

struct ScanOutput {
    int Status = 0;
    QByteArray Out;
    QByteArray Err;
};

// Everything written to f, which is closed.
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

// args without the program name.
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

}  // namespace quillet::test
