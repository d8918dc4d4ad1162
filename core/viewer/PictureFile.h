#pragma once
// How the viewer reaches a picture file by its byte path: which decoder reads it, its
// bytes, and whether it is still there.

#include <cstdint>
#include <optional>
#include <string>

#include <QByteArray>

#include "core/ImageProbe.h"

namespace quillet {

// The image format (as Qt's image readers name it) that decodes a file of this kind; the
// decoder is chosen by the extension alone. Empty for cursors, which the viewer never
// draws, and for the kinds the render helper draws (DrawnByHelper).
QByteArray ViewerDecoderFormat(ImageKind kind);
// Whether the render helper process draws a file of this kind (metafiles and the newer kinds).
bool DrawnByHelper(ImageKind kind);

// The largest picture file the viewer reads: 256 MiB, the most that Qt's image readers
// allocate for a decoded picture (QImageReader's allocation limit). A larger file would
// be refused by the decoder anyway in all but contrived cases, and reading it whole
// first (a 4 GiB sparse PNG is 4 GiB of memory) is the harm to spare.
inline constexpr std::int64_t ViewerFileLimit = std::int64_t(256) << 20;

// The whole content of a regular file of at most ViewerFileLimit bytes; nothing when it
// is missing, not a regular file, larger, or cannot be read. The viewer shows nothing
// then, as for a picture it cannot decode.
std::optional<QByteArray> ReadWholeFile(const std::string &path);

// What the viewing command does with the selected file.
enum class ViewingAction { Nothing, Open, ReportMissing };

// Nothing for an empty path, Open for an existing file, ReportMissing when it has gone.
ViewingAction ViewingActionFor(const std::string &path);

}  // namespace quillet
