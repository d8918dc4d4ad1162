#include "core/probe/ModernProbe.h"

#include <memory>

#include "core/io/RegularFile.h"
#include "core/text/AsciiCase.h"

namespace quillet {

namespace {

struct Extension {
    std::string_view text;
    ModernFormat format;
};
constexpr Extension Extensions[] = {
    {".webp", ModernFormat::Webp}, {".avif", ModernFormat::Heif}, {".heic", ModernFormat::Heif},
    {".heif", ModernFormat::Heif}, {".jxl", ModernFormat::Jxl},   {".tif", ModernFormat::Tiff},
    {".tiff", ModernFormat::Tiff}, {".svg", ModernFormat::Svg},
};

}  // namespace

ModernFormat ModernFormatOfName(std::string_view fileName)
{
    const size_t slash = fileName.rfind('/');
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return ModernFormat::None;
    for (const Extension &e : Extensions) {
        if (EqualsIgnoringAsciiCase(fileName.substr(dot), e.text))
            return e.format;
    }
    return ModernFormat::None;
}

ModernFormat ProbeModernKind(int fd, std::string_view fileName, ImageSize &size)
{
    const ModernFormat format = ModernFormatOfName(fileName);
    if (format == ModernFormat::None)
        return format;
    size = ImageSize{};
    // Left uninitialised: only the bytes that the read delivers are looked at.
    const size_t prefix = ModernPrefixSize(format);
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[prefix]);
    const ssize_t n = ReadFullyAt(fd, buffer.get(), prefix, 0, ShortRead::IsEnd);
    if (n < 0) {
        size.Unreadable = true;
        return format;
    }
    const probe::Bytes head(buffer.get(), size_t(n));

    bool failed = false;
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
    if (failed)
        size = ImageSize{0, 0, true};
    return format;
}

}  // namespace quillet
