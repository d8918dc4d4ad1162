#pragma once
// The fuzz input as a file, for the readers that take a path: one file in a private
// temporary folder, linked under every image extension, rewritten in place for each
// input. Writing once serves every name.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include "core/ImageProbe.h"

namespace quillet::fuzz {

class InputFile {
public:
    InputFile()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillet-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            Fail("cannot make a temporary folder");
        folder_ = pattern;
        const std::string data = folder_ + "/input";
        fd_ = ::open(data.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            Fail("cannot create the input file");
        for (int kind = 1; kind < ImageKindCount; ++kind) {
            std::string name = data + std::string(ExtensionText(ImageKind(kind)));
            if (::link(data.c_str(), name.c_str()) != 0)
                Fail("cannot link the input file");
            paths_.push_back(name);
        }
    }
    ~InputFile()
    {
        ::close(fd_);
        ::nftw(folder_.c_str(), [](const char *p, const struct stat *, int, FTW *) { return ::remove(p); }, 8,
               FTW_DEPTH | FTW_PHYS);
    }

    void Set(const std::uint8_t *data, size_t size)
    {
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != ssize_t(size))
            Fail("cannot write the input file");
    }

    // The input under the extension of kind.
    const std::string &Path(ImageKind kind) const { return paths_[size_t(kind) - 1]; }

private:
    [[noreturn]] static void Fail(const char *what)
    {
        std::perror(what);
        std::abort();
    }

    std::string folder_;
    int fd_ = -1;
    std::vector<std::string> paths_;
};

}  // namespace quillet::fuzz
