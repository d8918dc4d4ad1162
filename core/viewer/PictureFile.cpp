/*
 * Maps an image kind to the way the viewer draws it and reads a picture file's bytes within the
 * size limit. It also checks whether the selected path still names something other than a folder.
 */
#include "core/viewer/PictureFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/io/RegularFile.h"

namespace quillet {

QByteArray ViewerDecoderFormat(ImageKind kind)
{
    const KindRow *row = RowOfKind(kind);
    // Unknown kinds, and kinds not drawn in process, give an empty format.
    if (!row || row->Drawing != KindDrawing::InProcess)
        return QByteArray();
    return QByteArray(row->Decoder.data(), qsizetype(row->Decoder.size()));
}

bool DrawnByHelper(ImageKind kind)
{
    const KindRow *row = RowOfKind(kind);
    return row && row->Drawing == KindDrawing::Helper;
}

std::optional<QByteArray> ReadWholeFile(const std::string &path)
{
    BoundedRead read = ReadRegularFile(path, ViewerFileLimit);
    // Any outcome but a complete read gives nothing: a missing, oversized, irregular or unreadable
    // file.
    if (read.Outcome != BoundedRead::Read)
        return std::nullopt;
    return std::move(read.Bytes);
}

ViewingAction ViewingActionFor(const std::string &path)
{
    if (path.empty())
        return ViewingAction::Nothing;
    struct stat info {};
    // stat follows symbolic links. A failing stat or a folder counts as a file that has gone.
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return ViewingAction::ReportMissing;
    return ViewingAction::Open;
}

}  // namespace quillet
