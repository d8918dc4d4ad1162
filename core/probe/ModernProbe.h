#pragma once
// Width and height of the kinds beyond the eight, read from their headers without
// decoding: WebP, AVIF and HEIC/HEIF, JPEG XL, TIFF and SVG. Each reader takes the
// file's first bytes and, where the format points further into the file, reads there
// through a callback; every read is bounded and every length checked. A size that cannot
// be read is 0 x 0. Nothing throws.

#include <cstdint>
#include <string_view>

#include "core/kinds/ImageKinds.h"
#include "core/probe/ImageSize.h"
#include "core/probe/ProbeBytes.h"

namespace quillet {

enum class ModernFormat : std::uint8_t {
    None,
    Webp,   // ".webp"
    Heif,   // ".avif", ".heic", ".heif": the ISO base media file format
    Jxl,    // ".jxl"
    Tiff,   // ".tif", ".tiff", BigTIFF too
    Svg,    // ".svg"
};

// The format a header reader of the kinds' table reads; None for the readers of the eight.
ModernFormat ModernFormatOf(HeaderReader reader);
// The format of a file name, by its extension alone (ASCII case ignored).
ModernFormat ModernFormatOfName(std::string_view fileName);

// How many bytes of the file's start ProbeModernKind hands to the reader. One page for
// the binary formats: as cheap to read as a few bytes, and it holds the whole header of
// nearly every real file, so that further reads are seldom needed. For SVG, the root
// element follows at most a declaration, comments and a document type, which editors
// fill with a few KiB; 64 KiB holds them with room to spare while bounding the work and
// memory per file.
constexpr size_t ModernPrefixSize(ModernFormat format)
{
    return format == ModernFormat::None ? 0 : format == ModernFormat::Svg ? 64 * 1024 : 4096;
}

// Reads the size of an open regular file (the caller opens it and checks that it is one)
// in the format of fileName (a name, a path or just the extension): the prefix with one
// pread, anything past it through bounded preads. Returns the format; None for a name
// outside the formats above, with size untouched. A failed read gives 0 x 0 and
// Unreadable.
ModernFormat ProbeModernKind(int fd, std::string_view fileName, ImageSize &size);
// The same for a file of kind, whose row in the kinds' table names the reader.
ModernFormat ProbeModernKind(int fd, ImageKind kind, ImageSize &size);

namespace probe {

ImageSize ReadWebpSize(Bytes head);
ImageSize ReadHeifSize(Bytes head, const ReadAtFunction &readAt);
ImageSize ReadJxlSize(Bytes head, const ReadAtFunction &readAt);
ImageSize ReadTiffSize(Bytes head, const ReadAtFunction &readAt);
ImageSize ReadSvgSize(Bytes head);

}  // namespace probe

}  // namespace quillet
