/*
 * Maps a file's kind or name to one of the modern formats and reads its size in pixels. Both
 * ProbeModernKind overloads end in ProbeModernFormat. It reads the format's prefix in one read at
 * offset 0 and passes it to that format's reader. Readers that need bytes past the prefix get a
 * callback for them. If the prefix read or any callback read fails, the result is 0 x 0 marked
 * Unreadable. The format itself is returned in every case, and it is None only when the kind or
 * name maps to no modern format.
 */
#include "core/probe/ModernProbe.h"

#include <memory>

#include "core/io/RegularFile.h"

namespace quillet {

ModernFormat ModernFormatOf(HeaderReader reader)
{
    switch (reader) {
    case HeaderReader::Webp: return ModernFormat::Webp;
    case HeaderReader::IsoMedia: return ModernFormat::Heif;
    case HeaderReader::Jxl: return ModernFormat::Jxl;
    case HeaderReader::Tiff: return ModernFormat::Tiff;
    case HeaderReader::Svg: return ModernFormat::Svg;
    default: return ModernFormat::None;
    }
}

namespace {

ModernFormat FormatOfKind(ImageKind kind)
{
    const KindExtension *extension = ExtensionOfKind(kind);
    // A kind with no row in the table, or a row whose reader is not one of the modern ones, gives
    // None.
    return extension ? ModernFormatOf(extension->Reader) : ModernFormat::None;
}

// Declared ahead of its definition so the public overloads above can call it while it stays
// internal.
ModernFormat ProbeModernFormat(int fd, ModernFormat format, ImageSize &size);

}  // namespace

ModernFormat ModernFormatOfName(std::string_view fileName) { return FormatOfKind(KindOfExtension(fileName)); }

ModernFormat ProbeModernKind(int fd, ImageKind kind, ImageSize &size)
{
    return ProbeModernFormat(fd, FormatOfKind(kind), size);
}

ModernFormat ProbeModernKind(int fd, std::string_view fileName, ImageSize &size)
{
    return ProbeModernFormat(fd, ModernFormatOfName(fileName), size);
}

namespace {

ModernFormat ProbeModernFormat(int fd, ModernFormat format, ImageSize &size)
{
    if (format == ModernFormat::None)
        return format;
    // Cleared only once a format is known, so a reader that finds nothing leaves 0 x 0 and a None
    // result leaves size untouched.
    size = ImageSize{};
    // Left uninitialised: only the bytes that the read delivers are looked at.
    const size_t prefix = ModernPrefixSize(format);
    // The buffer is sized for the format: 64 KiB for SVG, one page otherwise.
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[prefix]);
    const ssize_t n = ReadFullyAt(fd, buffer.get(), prefix, 0, ShortRead::IsEnd);
    // A failed prefix read still reports the format, so the caller learns what the file claims to
    // be and that it could not be read.
    if (n < 0) {
        size.Unreadable = true;
        return format;
    }
    const probe::Bytes head(buffer.get(), size_t(n));

    bool failed = false;
    // Each read past the prefix goes through this callback. A failure is noted in failed and
    // reported to the reader as 0 bytes, just like the file's end, so the reader stops as if the
    // header were cut short.
    const probe::ReadAtFunction readAt = [&](std::uint64_t offset, void *buf, size_t len) -> size_t {
        const ssize_t got = ReadFullyAt(fd, buf, len, offset, ShortRead::IsEnd);
        failed = failed || got < 0;
        return got > 0 ? size_t(got) : 0;
    };
    switch (format) {
    case ModernFormat::Webp:
        size = probe::ReadWebpSize(head);
        break;
    case ModernFormat::Heif:
        size = probe::ReadHeifSize(head, readAt);
        break;
    case ModernFormat::Jxl:
        size = probe::ReadJxlSize(head, readAt);
        break;
    case ModernFormat::Tiff:
        size = probe::ReadTiffSize(head, readAt);
        break;
    case ModernFormat::Svg:
        size = probe::ReadSvgSize(head);
        break;
    case ModernFormat::None:
        break;
    }
    // A failed callback read replaces whatever the reader returned, so no size built from partial
    // reads is reported.
    if (failed)
        size = ImageSize{0, 0, true};
    return format;
}

}  // namespace

}  // namespace quillet
