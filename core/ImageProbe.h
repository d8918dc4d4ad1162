#pragma once
// Which supported image kind a file is (by its extension) and its width and height in
// pixels, read from the file's first bytes wherever the format allows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/probe/ImageSize.h"

namespace quillet {

// Indexes into ImageExtensions; the order is fixed, other tables depend on it.
enum ImageKind : std::uint8_t {
    ikNone = 0,  // no extension, unknown extension, missing file, or not a picture
    ikCur = 1,
    ikIco = 2,
    ikBmp = 3,
    ikJpg = 4,
    ikJpeg = 5,
    ikGif = 6,
    ikPng = 7,
    ikEmf = 8,
    ikWmf = 9,
    // The newer kinds, listed only with the "More kinds" option; sized from their
    // headers by the readers of core/probe.
    ikWebp = 10,
    ikAvif = 11,
    ikHeic = 12,
    ikHeif = 13,
    ikJxl = 14,
    ikTif = 15,
    ikTiff = 16,
    ikSvg = 17,
};
inline constexpr int ImageKindCount = 18;
// The kinds 1..9 are the program's own eight groups; the rest follow them in every table.
inline constexpr int EightKindCount = 10;

// Extensions with their dot, indexed by ImageKind (entry 0 is empty).
inline constexpr std::string_view ImageExtensions[ImageKindCount] = {
    "", ".cur", ".ico", ".bmp", ".jpg", ".jpeg", ".gif", ".png", ".emf", ".wmf",
    ".webp", ".avif", ".heic", ".heif", ".jxl", ".tif", ".tiff", ".svg"};

// The kind of a file name, by its extension alone (ASCII case ignored).
ImageKind KindOfName(std::string_view fileName);

// Probes one file. Never throws; never opens anything but a regular file. A JPEG is
// looked at only within its first 16 MiB: one whose frame header lies beyond keeps its
// kind with the size unknown (0 x 0).
ImageKind ProbeImageSize(const std::string &path, ImageSize &size);

// Whether the caller has just seen the name listed as a regular file (or a link), so
// that its open need not be checked again (OpenListedFile).
enum class ProbeTarget { AnyName, ListedFile };

// Which reader sizes a file: the one its extension names (the list's rule), or the one
// its first bytes show. ByContent opens every file, whatever its name; a file whose
// bytes show no kind is probed by its name.
enum class ProbeRule : std::uint8_t { ByName, ByContent };

// How many bytes of a file's start KindOfContent is given.
inline constexpr std::size_t ContentSniffBytes = 4096;

// The kind the first bytes of a file show (its signature), ikNone when they show none.
// One format under two extensions gives the first: ikJpg, ikTif; the ISO base media
// kinds go by their brands (ikAvif, ikHeic, else ikHeif for a plain image brand).
ImageKind KindOfContent(const unsigned char *head, std::size_t length);

// The same for a path relative to an open folder (dirFd), which spares resolving the
// folder's path for every file of a listing.
ImageKind ProbeImageSizeAt(int dirFd, const char *path, ImageSize &size, ProbeTarget target = ProbeTarget::AnyName,
                           ProbeRule rule = ProbeRule::ByName);

// The whole-picture fallback for the kinds without a header rule (".jpeg", ".emf",
// ".wmf") and for ".jpg" files whose marker walk found no size. May set kind to ikNone.
void LoadPictureSize(const std::string &path, ImageKind &kind, ImageSize &size);

}  // namespace quillet
