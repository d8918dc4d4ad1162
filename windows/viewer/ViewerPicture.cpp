#include "windows/viewer/ViewerPicture.h"

#include <QBuffer>
#include <QImageReader>

#include "core/viewer/PictureFile.h"

namespace quillet {

ViewerPicture LoadViewerPicture(const std::string &path)
{
    ViewerPicture picture;
    if (path.empty())
        return picture;
    const ImageKind kind = KindOfName(path);
    if (kind == ikEmf || kind == ikWmf) {
        ProbeImageSize(path, picture.size);
        return picture;
    }
    const QByteArray format = ViewerDecoderFormat(kind);
    if (format.isEmpty())
        return picture;
    // Read by the byte path ourselves: a name that is not valid UTF-8 has no QString
    // that leads back to it.
    std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return picture;
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return picture;
    picture.image = std::move(image);
    ProbeImageSize(path, picture.size);
    return picture;
}

}  // namespace quillet
