#pragma once
// Draws the pictures whose libraries must not run in the program for the image viewer:
// enhanced and Windows metafiles, and the newer kinds (WebP, AVIF, HEIC/HEIF, JPEG XL,
// TIFF, SVG), whose decoders are large and face untrusted files.

#include <string>

#include <QImage>
#include <QSize>

#include "core/ImageProbe.h"

namespace quillet {

// Draws the picture at path (kind ikEmf, ikWmf or one of the newer kinds) at probedSize,
// the size its header gives (ProbeImageSize). The libraries that read them run in a helper process
// with a time limit, so a damaged file can neither crash nor hang the caller. A null
// image when the file is missing, too large, of another kind, or refused by the library.
QImage RenderMetafile(const std::string &path, ImageKind kind, QSize probedSize);

}  // namespace quillet
