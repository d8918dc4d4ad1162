#pragma once
// Reads the picture the viewer shows, with the size its header gives.

#include <string>

#include <QImage>

#include "core/ImageProbe.h"

namespace quillet {

struct ViewerPicture {
    QImage image;      // null when nothing can be drawn
    ImageSize size;    // 0 x 0 when the picture could not be read
};

// Decodes the file by its extension (BMP, ICO, GIF, JPEG, PNG; EMF, WMF and the newer
// kinds drawn by the helper process at their probed size) and probes its size. A file that is gone, damaged or of a kind without a
// decoder gives an empty picture of size 0 x 0.
ViewerPicture LoadViewerPicture(const std::string &path);

}  // namespace quillet
