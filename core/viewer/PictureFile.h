#pragma once
// How the viewer reaches a picture file by its byte path: which decoder reads it, its
// bytes, and whether it is still there.

#include <optional>
#include <string>

#include <QByteArray>

#include "core/ImageProbe.h"

namespace quillet {

// The image format (as Qt's image readers name it) that decodes a file of this kind; the
// decoder is chosen by the extension alone. Empty for cursors, which the viewer never
// draws, and for metafiles, which the metafile renderer draws.
QByteArray ViewerDecoderFormat(ImageKind kind);

// The whole content of a regular file; nothing when it is missing, not a regular file
// or cannot be read.
std::optional<QByteArray> ReadWholeFile(const std::string &path);

// What the viewing command does with the selected file.
enum class ViewingAction { Nothing, Open, ReportMissing };

// Nothing for an empty path, Open for an existing file, ReportMissing when it has gone.
ViewingAction ViewingActionFor(const std::string &path);

}  // namespace quillet
