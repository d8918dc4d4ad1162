#include "core/viewer/PictureFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/io/RegularFile.h"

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
    default: break;  // the newer kinds are drawn by the helper process
    }
    return QByteArray();
}

std::optional<QByteArray> ReadWholeFile(const std::string &path)
{
    BoundedRead read = ReadRegularFile(path, ViewerFileLimit);
    if (read.Outcome != BoundedRead::Read)
        return std::nullopt;
    return std::move(read.Bytes);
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
