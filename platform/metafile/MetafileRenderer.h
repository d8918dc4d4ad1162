#pragma once
// Draws enhanced and Windows metafiles for the image viewer.

#include <string>

#include <QImage>
#include <QSize>

#include "core/ImageProbe.h"

namespace quillet {

// Draws the metafile at path (kind ikEmf or ikWmf) at probedSize, the size its header
// gives (ProbeImageSize). The libraries that read metafiles run in a helper process
// with a time limit, so a damaged file can neither crash nor hang the caller. A null
// image when the file is missing, too large, of another kind, or refused by the library.
QImage RenderMetafile(const std::string &path, ImageKind kind, QSize probedSize);

}  // namespace quillet
