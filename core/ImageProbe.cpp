#include "core/ImageProbe.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/io/RegularFile.h"
#include "core/probe/ClassicProbe.h"
#include "core/probe/ModernProbe.h"
#include "core/text/AsciiCase.h"

namespace quillet {

namespace {

using probe::Be32;
using probe::Le32;

bool NoSuchFile(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENXIO:
    case ENODEV:
    case ENAMETOOLONG:
        return true;
    default:
        return false;
    }
}

void FallbackOnDescriptor(int fd, ImageKind &kind, ImageSize &size)
{
    probe::HeaderRead read = probe::HeaderRead::NoPicture;
    switch (kind) {
    case ikJpg:
    case ikJpeg:
        read = probe::ReadJpegHeader(fd, size);
        break;
    case ikEmf:
        read = probe::ReadEmfHeader(fd, size);
        break;
    case ikWmf:
        read = probe::ReadWmfHeader(fd, size);
        break;
    default:
        break;
    }
    switch (read) {
    case probe::HeaderRead::Sized:
        break;
    case probe::HeaderRead::ReadFailed:
        size = ImageSize{0, 0, true};
        break;
    case probe::HeaderRead::NoPicture:
        kind = ikNone;
        size = ImageSize{};
        break;
    case probe::HeaderRead::PastBound:
        // A header that runs on past the bound may still be a picture: its size is
        // unknown.
        size = ImageSize{};
        break;
    }
}

}  // namespace

ImageKind KindOfName(std::string_view fileName) { return KindOfExtension(fileName); }

ImageKind ProbeImageSize(const std::string &path, ImageSize &size)
{
    return ProbeImageSizeAt(AT_FDCWD, path.c_str(), size);
}

namespace {

// Two kinds that are one format under two extensions: one row of the kinds' table
// (".tif", ".tiff"), or two rows that Qt decodes alike (".jpg", ".jpeg", which differ
// only in how their size is read).
bool SameFormat(ImageKind a, ImageKind b)
{
    const KindRow *rowA = RowOfKind(a), *rowB = RowOfKind(b);
    if (a == b || (rowA && rowA == rowB))
        return true;
    return rowA && rowB && rowA->Drawing == KindDrawing::InProcess && rowB->Drawing == KindDrawing::InProcess &&
           rowA->Decoder == rowB->Decoder;
}

// Sizes the open regular file fd as a file of kind; may set the kind to ikNone when the
// whole-picture fallback finds no picture.
ImageKind ProbeOpenFile(int fd, ImageKind kind, ImageSize &size);

}  // namespace

ImageKind KindOfContent(const unsigned char *head, std::size_t length)
{
    const std::string_view bytes(reinterpret_cast<const char *>(head), length);
    auto at = [&](std::size_t offset, std::string_view text) {
        return offset <= length && bytes.substr(offset).starts_with(text);
    };
    using namespace std::string_view_literals;
    if (at(0, "\xFF\xD8\xFF"sv))
        return ikJpg;
    if (at(0, "\x89PNG\r\n\x1A\n"sv))
        return ikPng;
    if (at(0, "GIF87a"sv) || at(0, "GIF89a"sv))
        return ikGif;
    if (at(0, "BM"sv) && length >= 26)
        return ikBmp;
    if (length >= 6 && at(0, "\0\0"sv) && (head[2] == 1 || head[2] == 2) && head[3] == 0 && (head[4] | head[5]))
        return head[2] == 1 ? ikIco : ikCur;
    if (length >= 44 && Le32(head) == 1 && at(40, " EMF"sv))
        return ikEmf;
    if (at(0, "\xD7\xCD\xC6\x9A"sv))
        return ikWmf;
    if (at(0, "RIFF"sv) && at(8, "WEBP"sv))
        return ikWebp;
    if (at(0, "\xFF\x0A"sv) || at(0, "\0\0\0\x0CJXL \r\n\x87\n"sv))
        return ikJxl;
    if (at(0, "II*\0"sv) || at(0, "MM\0*"sv) || at(0, "II+\0"sv) || at(0, "MM\0+"sv))
        return ikTif;
    if (at(4, "ftyp"sv) && length >= 12) {
        // The major brand, then the compatible ones up to the box's end.
        const std::size_t boxEnd = std::min<std::size_t>(length, Be32(head));
        auto hasBrand = [&](std::string_view brand) {
            if (at(8, brand))
                return true;
            for (std::size_t i = 16; i + 4 <= boxEnd; i += 4) {
                if (at(i, brand))
                    return true;
            }
            return false;
        };
        if (hasBrand("avif"sv) || hasBrand("avis"sv))
            return ikAvif;
        for (std::string_view brand : {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv, "hevx"sv})
            if (hasBrand(brand))
                return ikHeic;
        if (hasBrand("mif1"sv) || hasBrand("msf1"sv))
            return ikHeif;
        return ikNone;
    }
    // SVG: text whose first element, after a declaration, comments or a document type,
    // is <svg>, all within the bytes given.
    std::size_t pos = bytes.starts_with("\xEF\xBB\xBF"sv) ? 3 : 0;
    for (;;) {
        while (pos < length && (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n'))
            ++pos;
        std::string_view close;
        if (at(pos, "<?"sv))
            close = "?>"sv;
        else if (at(pos, "<!--"sv))
            close = "-->"sv;
        else if (at(pos, "<!DOCTYPE"sv))
            close = bytes.find('[', pos) < bytes.find('>', pos) ? "]>"sv : ">"sv;  // an internal subset
        else
            break;
        const std::size_t end = bytes.find(close, pos + 2);
        if (end == std::string_view::npos)
            return ikNone;
        pos = end + close.size();
    }
    if (at(pos, "<svg"sv) && pos + 4 < length) {
        const char after = bytes[pos + 4];
        if (after == ' ' || after == '>' || after == '\t' || after == '\r' || after == '\n' || after == '/')
            return ikSvg;
    }
    return ikNone;
}

ImageKind ProbeImageSizeAt(int dirFd, const char *path, ImageSize &size, ProbeTarget target, ProbeRule rule)
{
    size = ImageSize{};
    ImageKind kind = KindOfName(path);
    if (kind == ikNone && rule == ProbeRule::ByName)
        return ikNone;

    // A FIFO cannot stall the open, and only a regular file is read.
    const FileDescriptor file =
        target == ProbeTarget::ListedFile ? OpenListedFile(dirFd, path) : OpenRegularFile(dirFd, path);
    if (!file.valid()) {
        if (NoSuchFile(errno) || errno == EISDIR || errno == EINVAL)
            return ikNone;
        size.Unreadable = true;
        return kind;
    }

    if (rule == ProbeRule::ByContent) {
        // The kind the first bytes show; the name's own when they show the same format
        // (a JPEG named ".jpeg" stays JPEG), and the name's when they show none.
        unsigned char head[ContentSniffBytes];
        const ssize_t n = ReadFullyAt(file.get(), head, sizeof head, 0, ShortRead::IsEnd);
        if (n < 0) {
            size.Unreadable = true;
            return kind;
        }
        const ImageKind shown = KindOfContent(head, std::size_t(n));
        if (shown != ikNone && !SameFormat(shown, kind))
            kind = shown;
        if (kind == ikNone)
            return ikNone;
    }
    return ProbeOpenFile(file.get(), kind, size);
}

namespace {

ImageKind ProbeOpenFile(int fd, ImageKind kind, ImageSize &size)
{
    if (ProbeModernKind(fd, kind, size) != ModernFormat::None) {
        // The newer kinds read their own headers, the table names the reader.
        return kind;
    }

    // The fixed-header kinds: their first bytes, read once.
    unsigned char h[64];
    auto header = [&](std::size_t count, ImageSize (*read)(probe::Bytes)) {
        const ssize_t n = ReadFullyAt(fd, h, count, 0, ShortRead::IsEnd);
        if (n < 0)
            size.Unreadable = true;
        else
            size = read(probe::Bytes(h, std::size_t(n)));
    };

    switch (kind) {
    case ikCur:
    case ikIco:
        header(probe::IconHeaderBytes, probe::ReadIconSize);
        break;
    case ikBmp:
        header(probe::BmpHeaderBytes, probe::ReadBmpSize);
        break;
    case ikJpg:
        size = probe::WalkJpegMarkers(fd);
        if (!size.Unreadable && (size.Width == 0 || size.Height == 0)) {
            size = ImageSize{};
            FallbackOnDescriptor(fd, kind, size);
        }
        break;
    case ikGif:
        header(probe::GifHeaderBytes, probe::ReadGifSize);
        break;
    case ikPng:
        header(probe::PngHeaderBytes, probe::ReadPngSize);
        break;
    case ikJpeg:
    case ikEmf:
    case ikWmf:
        FallbackOnDescriptor(fd, kind, size);
        break;
    default:
        break;
    }
    return kind;
}

}  // namespace

void LoadPictureSize(const std::string &path, ImageKind &kind, ImageSize &size)
{
    size = ImageSize{};
    const FileDescriptor file = OpenRegularFile(path);
    if (!file.valid()) {
        kind = ikNone;
        return;
    }
    FallbackOnDescriptor(file.get(), kind, size);
}

}  // namespace quillet
