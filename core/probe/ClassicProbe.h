#pragma once
// Width and height of the program's first eight kinds, read from their headers: CUR and
// ICO, BMP, GIF and PNG from a few bytes at the file's start; JPEG by a walk over its
// markers, else through libjpeg's header reader; the two metafiles from their header
// records. The fixed-header readers are pure functions of the first bytes; the others
// read an open regular file. Every read is bounded. Nothing throws.

#include <cstddef>
#include <cstdint>

#include "core/probe/ImageSize.h"
#include "core/probe/ProbeBytes.h"

namespace quillet::probe {

// How many of the file's first bytes each fixed-header reader looks at.
inline constexpr std::size_t IconHeaderBytes = 22;  // the directory and its first entry
inline constexpr std::size_t BmpHeaderBytes = 54;   // the file header and an info header
inline constexpr std::size_t GifHeaderBytes = 13;   // the signature and the logical screen
inline constexpr std::size_t PngHeaderBytes = 24;   // the signature and IHDR's two sides
inline constexpr std::size_t EmfHeaderBytes = 88;   // the header record
inline constexpr std::size_t WmfHeaderBytes = 22;   // the placeable header

// 0 x 0 for bytes that hold no such header (or too few of them).
ImageSize ReadIconSize(Bytes head);  // .cur and .ico: the first image's entry
ImageSize ReadBmpSize(Bytes head);
ImageSize ReadGifSize(Bytes head);
ImageSize ReadPngSize(Bytes head);

// Enhanced metafile: the header record's picture frame (0.01 mm) at 96 pixels per inch,
// else its bounds. Windows metafile: only with a valid placeable header (key, checksum,
// units per inch). False, with size untouched, for bytes that are no such metafile.
bool ReadEmfSize(Bytes head, ImageSize &size);
bool ReadWmfSize(Bytes head, ImageSize &size);

// How far into a JPEG the size is looked for: the frame header must start within the
// first 16 MiB, past that the size is unknown.
inline constexpr std::int64_t JpegPrefixBytes = std::int64_t(16) << 20;

// The walk over a JPEG's markers from the file's start: the size of the first baseline
// or extended sequential frame; 0 x 0 when the file does not start like a JPEG or holds
// no such frame within JpegPrefixBytes (a progressive one, say: ReadJpegHeader sizes
// those); 0 x 0 and Unreadable when a read failed.
ImageSize WalkJpegMarkers(int fd);

// What a reader of a whole header made of a file.
enum class HeaderRead : std::uint8_t {
    Sized,       // the size is filled in
    NoPicture,   // the header ends or breaks: no picture of that kind
    PastBound,   // the header runs on past JpegPrefixBytes: a picture, size unknown
    ReadFailed,  // a read failed
};

// The size from libjpeg's header reader, fed from fd within JpegPrefixBytes.
HeaderRead ReadJpegHeader(int fd, ImageSize &size);

// The metafile readers above on the first bytes of fd.
HeaderRead ReadEmfHeader(int fd, ImageSize &size);
HeaderRead ReadWmfHeader(int fd, ImageSize &size);

}  // namespace quillet::probe
