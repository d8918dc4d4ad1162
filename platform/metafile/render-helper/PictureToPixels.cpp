/*
 * Decodes a picture of one of the kinds in the Decoders table into packed premultiplied ARGB at
 * the size the viewer asked for. PictureToPixels first refuses empty data, sizes that
 * metafile::DrawableSize rejects, and input over INT32_MAX bytes. It then looks up the row for the
 * kind and runs its decoder: Qt's QImageReader for WebP and TIFF, libheif, libjxl, or SvgToPixels.
 * Each raster path checks the picture's own size with DrawableSize before keeping its pixels and
 * converts them to premultiplied ARGB. It then ends in Fitted, which scales them to the asked
 * size. A refusal anywhere is an empty optional.
 */
#include "PictureToPixels.h"

#include <algorithm>
#include <memory>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <jxl/decode.h>
#include <libheif/heif.h>

#include "SvgToPixels.h"
#include "platform/metafile/MetafileLimits.h"

namespace quillet {

namespace {

using Pixels = std::vector<std::uint32_t>;

// Each colour channel is scaled by alpha with rounding: r = 255, a = 128 gives (255 * 128 + 127) /
// 255 = 128. Alpha goes in the top byte, then red, green and blue.
std::uint32_t Premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const auto times = [a](std::uint8_t c) { return std::uint32_t((c * a + 127) / 255); };
    return std::uint32_t(a) << 24 | times(r) << 16 | times(g) << 8 | times(b);
}

// Interleaved 8-bit RGBA rows (stride bytes apart) to packed premultiplied ARGB.
Pixels FromRgba(const std::uint8_t *rgba, int width, int height, std::size_t stride)
{
    // Reads width * 4 bytes from each row and skips the rest of the stride, so padded rows from a
    // decoder come out packed.
    Pixels pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *row = rgba + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x, row += 4)
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = Premultiplied(row[0], row[1], row[2], row[3]);
    }
    return pixels;
}

// Nearest-neighbour scaling to the size the viewer asked for; the same pixels when the
// picture already has it.
Pixels Fitted(Pixels pixels, int width, int height, int toWidth, int toHeight)
{
    // Each target pixel takes the source pixel at the scaled-down position. Shrinking a width of 4
    // to 2, x = 1 reads 1 * 4 / 2 = 2. The 64-bit product keeps y * height from overflowing int.
    if (width == toWidth && height == toHeight)
        return pixels;
    Pixels fitted(std::size_t(toWidth) * std::size_t(toHeight));
    for (int y = 0; y < toHeight; ++y) {
        const std::size_t fromY = std::size_t(std::int64_t(y) * height / toHeight);
        for (int x = 0; x < toWidth; ++x) {
            const std::size_t fromX = std::size_t(std::int64_t(x) * width / toWidth);
            fitted[std::size_t(y) * std::size_t(toWidth) + std::size_t(x)] = pixels[fromY * std::size_t(width) + fromX];
        }
    }
    return fitted;
}

std::optional<Pixels> DecodeByQt(const char *format, std::string_view data, int width, int height)
{
    // fromRawData does not copy, so the reader works on the caller's bytes, which stay alive for
    // this whole call.
    QByteArray bytes = QByteArray::fromRawData(data.data(), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, format);
    // The picture's own size decides, by our bound on drawing, before anything is
    // decoded; Qt's allocation limit (128 MB by default) is raised to what that bound
    // allows, at up to 16 bytes a pixel as a decoder may hold it.
    const QSize stated = reader.size();
    // An invalid stated size, where the format gives none before decoding, skips this check; the
    // check after read still applies.
    if (stated.isValid() && !metafile::DrawableSize(stated.width(), stated.height()))
        return std::nullopt;
    // The limit is in megabytes and is process-wide in Qt, so it holds for every reader after this
    // one.
    QImageReader::setAllocationLimit(int(metafile::MaxPixels * 16 / (1024 * 1024)));
    QImage image;
    if (!reader.read(&image) || !metafile::DrawableSize(image.width(), image.height()))
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Pixels pixels(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // Copies row by row through constScanLine, so the result does not depend on how Qt lays
        // out its lines.
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        std::copy(row, row + image.width(), pixels.begin() + std::ptrdiff_t(y) * image.width());
    }
    return Fitted(std::move(pixels), image.width(), image.height(), width, height);
}

std::optional<Pixels> DecodeHeif(std::string_view data, int width, int height)
{
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (!context)
        return std::nullopt;
    // Without a copy, libheif reads from data for as long as the context lives; data outlives the
    // context because the context is freed when this function returns.
    if (heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                        heif_image_handle_release);
    // The rotation and mirroring the file asks for are applied: the size a viewer shows.
    heif_image *rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return std::nullopt;
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t *rgba = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The stride must hold at least w * 4 bytes, or FromRgba would read past each row.
    if (!rgba || !metafile::DrawableSize(w, h) || stride < w * 4)
        return std::nullopt;
    return Fitted(FromRgba(rgba, w, h, std::size_t(stride)), w, h, width, height);
}

std::optional<Pixels> DecodeJxl(std::string_view data, int width, int height)
{
    const std::unique_ptr<JxlDecoder, decltype(&JxlDecoderDestroy)> decoder(JxlDecoderCreate(nullptr), JxlDecoderDestroy);
    if (!decoder ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const std::uint8_t *>(data.data()), data.size()) !=
            JXL_DEC_SUCCESS)
        return std::nullopt;
    // Closing the input tells the decoder that all bytes are given, so a truncated file ends in an
    // error event instead of a wait for more data.
    JxlDecoderCloseInput(decoder.get());
    // Four channels of 8 bits in native byte order, with rows unaligned (0), so rows are exactly
    // xsize * 4 bytes apart.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    std::vector<std::uint8_t> rgba;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS ||
                !metafile::DrawableSize(info.xsize, info.ysize))
                return std::nullopt;
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t size = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS ||
                size != std::size_t(info.xsize) * info.ysize * 4)
                return std::nullopt;
            rgba.resize(size);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS)
                return std::nullopt;
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            break;  // the first frame is the picture
        case JXL_DEC_SUCCESS: {
            // Success with no buffer ever asked for means no image was decoded.
            if (rgba.empty())
                return std::nullopt;
            // The decoder turns the picture as its orientation asks; the sizes it reports
            // are those before turning, so 5 to 8 (a quarter turn) trade them.
            const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
            const int w = int(turned ? info.ysize : info.xsize), h = int(turned ? info.xsize : info.ysize);
            return Fitted(FromRgba(rgba.data(), w, h, std::size_t(w) * 4), w, h, width, height);
        }
        default:
            return std::nullopt;  // an error, or input that ends too soon
        }
    }
}

// The decoders by the kind argument the viewer passes (the Decoder of a helper-drawn
// row of the kinds' table).
struct PictureDecoder {
    std::string_view kind;
    std::optional<Pixels> (*decode)(std::string_view data, int width, int height);
};
// The kind strings here are the only ones IsPictureKind accepts.
constexpr PictureDecoder Decoders[] = {
    {"webp", [](std::string_view data, int width, int height) { return DecodeByQt("webp", data, width, height); }},
    {"tiff", [](std::string_view data, int width, int height) { return DecodeByQt("tiff", data, width, height); }},
    {"heif", DecodeHeif},
    {"jxl", DecodeJxl},
    {"svg", [](std::string_view data, int width, int height) { return SvgToPixels(data, width, height); }},
};

// A linear search over the table; returns null for any kind not in it.
const PictureDecoder *DecoderOf(std::string_view kind)
{
    for (const PictureDecoder &decoder : Decoders) {
        if (decoder.kind == kind)
            return &decoder;
    }
    return nullptr;
}

}  // namespace

bool IsPictureKind(std::string_view kind) { return DecoderOf(kind) != nullptr; }

std::optional<Pixels> PictureToPixels(std::string_view kind, std::string_view data, int width, int height)
{
    if (data.empty() || !metafile::DrawableSize(width, height) || data.size() > std::size_t(INT32_MAX))
        return std::nullopt;
    const PictureDecoder *decoder = DecoderOf(kind);
    return decoder ? decoder->decode(data, width, height) : std::nullopt;
}

}  // namespace quillet
