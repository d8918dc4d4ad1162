#include "windows/viewer/ViewerPicture.h"

#include <climits>

#include <QBuffer>
#include <QImageReader>

#include "core/viewer/PictureFile.h"
#include "platform/metafile/MetafileRenderer.h"

namespace quillet {

ViewerPicture LoadViewerPicture(const std::string &path)
{
    ViewerPicture picture;
    if (path.empty())
        return picture;
    const ImageKind kind = KindOfName(path);
    if (DrawnByHelper(kind)) {
        // Drawn by the helper process at the size the header gives; a picture the
        // library refuses shows nothing and 0 x 0, like any other undecodable picture.
        ImageSize size;
        if (ProbeImageSize(path, size) != kind || size.Width > INT_MAX || size.Height > INT_MAX)
            return picture;
        QImage image = RenderMetafile(path, kind, QSize(int(size.Width), int(size.Height)));
        if (image.isNull())
            return picture;
        picture.image = std::move(image);
        picture.size = size;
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
