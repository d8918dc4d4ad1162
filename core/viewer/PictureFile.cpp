#include "core/viewer/PictureFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

QByteArray ViewerDecoderFormat(ImageKind kind)
{
    switch (kind) {
    case ikIco: return QByteArrayLiteral("ico");
    case ikBmp: return QByteArrayLiteral("bmp");
    case ikJpg:
    case ikJpeg: return QByteArrayLiteral("jpeg");
    case ikGif: return QByteArrayLiteral("gif");
    case ikPng: return QByteArrayLiteral("png");
    case ikNone:
    case ikCur:
    case ikEmf:
    case ikWmf: break;
    }
    return QByteArray();
}

std::optional<QByteArray> ReadWholeFile(const std::string &path)
{
    // Non-blocking, so that a named pipe given by mistake cannot hang the window.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> content;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QByteArray bytes;
        bytes.reserve(qsizetype(info.st_size));
        char block[65536];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got > 0) {
                bytes.append(block, got);
            } else if (got == 0) {
                content = std::move(bytes);
                break;
            } else if (errno != EINTR) {
                break;
            }
        }
    }
    ::close(fd);
    return content;
}

ViewingAction ViewingActionFor(const std::string &path)
{
    if (path.empty())
        return ViewingAction::Nothing;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return ViewingAction::ReportMissing;
    return ViewingAction::Open;
}

}  // namespace quillet
